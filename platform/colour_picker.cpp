#include "quillon/platform/colour_picker.h"

#include <QColorDialog>

#include "dialog_window.h"

namespace quillon::platform {

namespace {
ColourPicker& Picker() {
    static ColourPicker picker;
    return picker;
}

std::optional<Colour> DesktopPicker(Colour initial) {
    const QColor chosen = QColorDialog::getColor(QColor(initial.red, initial.green, initial.blue), InnermostWindow());
    if (!chosen.isValid()) return std::nullopt;
    return Colour{static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                  static_cast<std::uint8_t>(chosen.blue())};
}
}  // namespace

std::optional<Colour> PickColour(Colour initial) { return Picker() ? Picker()(initial) : DesktopPicker(initial); }

ColourPicker SetColourPicker(ColourPicker picker) { return std::exchange(Picker(), std::move(picker)); }

}  // namespace quillon::platform
