// The desktop's colour picker: modal, starts from a colour, gives back the chosen red, green
// and blue, or nothing when the user cancels. Tests can put their own picker in its place.
#pragma once

#include <functional>
#include <optional>

#include "quillon/platform/drawing.h"

namespace quillon::platform {

std::optional<Colour> PickColour(Colour initial);

using ColourPicker = std::function<std::optional<Colour>(Colour initial)>;
// An empty picker restores the desktop's own. Returns the previous one.
ColourPicker SetColourPicker(ColourPicker picker);

}  // namespace quillon::platform
