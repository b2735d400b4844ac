// Helpers for the GUI tests: a QApplication on the offscreen platform for the whole test
// program, a message-box recorder, and a way to drive a modal dialog from inside its loop.
#pragma once

#include <QColor>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "quillon/platform/dialog.h"
#include "quillon/platform/message_box.h"

namespace quillon::test {

// Records every message box instead of showing it (each is answered with OK at once).
class MessageBoxRecorder {
public:
    struct Box {
        std::string text;
        platform::MessageIcon icon;
    };
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<Box>& Boxes() const { return boxes_; }
    // The texts only, in the order shown.
    std::vector<std::string> Texts() const;
    void Clear() { boxes_.clear(); }

private:
    std::vector<Box> boxes_;
    platform::MessageBoxHandler previous_;
};

// A dialog that opened modally while another ran (see RunModal).
struct NestedDialog {
    int template_id;
    std::string caption;
};

// Runs `dialog` modally; `body` runs inside its modal loop, after initialisation, and the dialog
// is then ended with Cancel if the body did not end it. Every other dialog that opens meanwhile
// is recorded in `nested` (when given) and handed to `on_nested`, which by default ends it with
// Cancel. Returns DoModal's result.
int RunModal(platform::Dialog& dialog, const std::function<void()>& body, std::vector<NestedDialog>* nested = nullptr,
             const std::function<void(platform::Dialog&)>& on_nested = {});

// Colour of a pixel of an image, as red, green, blue.
std::string ColourName(QRgb pixel);

}  // namespace quillon::test
