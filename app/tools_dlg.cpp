#include "tools_dlg.h"

#include "about_dlg.h"

namespace quillon {

namespace {
constexpr int kGeoButton = 1018;
constexpr int kLinearButton = 1015;
constexpr int kAngularButton = 1016;
constexpr int kColorButton = 1021;
constexpr int kInfoButton = 1061;
}  // namespace

CToolsDlg::CToolsDlg() : Dialog(resources::kToolsTemplate) {
    OnClicked(kGeoButton, [this] { OnGeo(); });
    OnClicked(kLinearButton, [this] { OnLinear(); });
    OnClicked(kAngularButton, [this] { OnAngular(); });
    OnClicked(kColorButton, [this] { OnColor(); });
    OnClicked(kInfoButton, [this] { OnInfo(); });
}

bool CToolsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    const std::string about = resources::LoadText(resources::kAboutMenuText);
    if (HasSystemMenu() && !about.empty()) {
        AppendSystemMenuSeparator();
        AppendSystemMenuItem(kAboutCommand, about);
    }
    SetIcon(icon_, true);
    SetIcon(icon_, false);
    return true;
}

void CToolsDlg::OnSysCommand(int command) {
    if ((command & 0xFFF0) == kAboutCommand) {
        CAboutDlg about;
        about.DoModal();
    } else {
        Dialog::OnSysCommand(command);
    }
}

// The converters open their dialogs here as each of them is written.
void CToolsDlg::OnGeo() {}
void CToolsDlg::OnLinear() {}
void CToolsDlg::OnAngular() {}
void CToolsDlg::OnColor() {}

void CToolsDlg::OnInfo() {
    CAboutDlg about;
    about.DoModal();
}

}  // namespace quillon
