#include "tools_dlg.h"

#include "about_dlg.h"
#include "angle_dlg.h"
#include "colour_dlg.h"
#include "geo_dlg.h"
#include "linear_dlg.h"

namespace quillon {

namespace {
namespace id = resources::tools;
}  // namespace

CToolsDlg::CToolsDlg() : Dialog(resources::kToolsTemplate) {
    OnClicked(id::kGeoButton, [this] { OnGeo(); });
    OnClicked(id::kLinearButton, [this] { OnLinear(); });
    OnClicked(id::kAngularButton, [this] { OnAngular(); });
    OnClicked(id::kColorButton, [this] { OnColor(); });
    OnClicked(id::kInfoButton, [this] { OnInfo(); });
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

void CToolsDlg::OnGeo() {
    CGeoDlg geo;
    geo.DoModal();
}

void CToolsDlg::OnLinear() {
    CLinearDlg linear;
    linear.DoModal();
}

void CToolsDlg::OnAngular() {
    CAngleDlg angle;
    angle.DoModal();
}

void CToolsDlg::OnColor() {
    CColorDlg colour;
    colour.DoModal();
}

void CToolsDlg::OnInfo() {
    CAboutDlg about;
    about.DoModal();
}

}  // namespace quillon
