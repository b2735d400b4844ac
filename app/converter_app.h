// The application object: runs the launcher as the main window and ends when it closes.
#pragma once

#include "quillon/platform/application.h"

namespace quillon {

class CConverterApp : public platform::Application {
protected:
    bool InitInstance() override;
};

}  // namespace quillon
