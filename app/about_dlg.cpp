#include "about_dlg.h"

#include "quillon/platform/message_box.h"
#include "quillon/resources/resources.h"

namespace quillon {

CAboutDlg::CAboutDlg() : Dialog(resources::kAboutTemplate) {
    OnClicked(resources::about::kLegalNoticeButton, [this] { OnLegalNotice(); });
}

void CAboutDlg::OnLegalNotice() { platform::MessageBox(LegalNoticeText(), platform::MessageIcon::None); }

std::string LegalNoticeText() {
    using namespace std::string_literals;
    const std::string lines[] = {
        "Coordinate Conversion Tool\n",
        "\tCopyright (c) "s + resources::kMakerYear + " " + resources::kMakerName + "\n\n",
        "\n",
        "o  This product is based on SEDRIS conversion libraries\n",
        "   which are available online at "s + resources::kSedrisWeb + "\n",
        "\n",
        "   \n\n",
        // The warranty disclaimer: twelve lines, from a blank line to a blank line.
        "\n",
        "This software is delivered as is, with no warranty express or implied.\n",
        "THE RECIPIENT ASSUMES ALL RISKS OF USING THE SOFTWARE.\n",
        "THE DEVELOPER DISCLAIMS, AND THE RECIPIENT WAIVES, ANY CLAIM ON THE\n",
        "PERFORMANCE OF THE SOFTWARE OR THE RESULTS OBTAINED WITH IT.\n",
        "THERE IS NO WARRANTY AS TO NON-INFRINGEMENT OF THE RIGHTS OF OTHERS,\n",
        "NOR OF MERCHANTABILITY OR FITNESS FOR A PARTICULAR PURPOSE.\n",
        "NEITHER THE DEVELOPER NOR ANYONE ELSE ASSOCIATED WITH THE SOFTWARE\n",
        "IS LIABLE FOR ANY CONSEQUENTIAL, INCIDENTAL OR SPECIAL DAMAGES,\n",
        "INCLUDING LOST PROFITS OR LOST SAVINGS,\n",
        "ARISING FROM ITS USE.\n",
        "\n",
    };
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

}  // namespace quillon
