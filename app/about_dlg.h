// The About box (template 100) and the legal notice it shows.
#pragma once

#include <string>

#include "quillon/platform/dialog.h"

namespace quillon {

class CAboutDlg : public platform::Dialog {
public:
    CAboutDlg();

private:
    void OnLegalNotice();
};

// The legal notice, line by line, each line ending in a line feed.
std::string LegalNoticeText();

}  // namespace quillon
