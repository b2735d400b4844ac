#include "converter_app.h"

#include "tools_dlg.h"

namespace quillon {

bool CConverterApp::InitInstance() {
    EnableControlContainer();
    Enable3dControls();
    CToolsDlg dlg;
    SetMainWindow(&dlg);
    dlg.DoModal();
    SetMainWindow(nullptr);
    // The launcher was the whole life of the application: no event loop of our own follows.
    return false;
}

}  // namespace quillon
