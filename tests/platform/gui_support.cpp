#include "gui_support.h"

#include <QApplication>
#include <gtest/gtest.h>

#include "quillon/platform/qt_bridge.h"

namespace quillon::test {

namespace {

// One QApplication for the test program, made before the first test and gone after the last.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quillon-gui-test";
        static char* argv[] = {name, nullptr};
        // GUI tests never open windows on a person's screen, whatever the environment says.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QApplication(argc, argv);
        platform::SetUpDesktopLook();
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(platform::SetMessageBoxHandler([this](const std::string& text, platform::MessageIcon icon) {
          boxes_.push_back({text, icon});
      })) {}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxHandler(previous_); }

std::vector<std::string> MessageBoxRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const Box& b : boxes_) texts.push_back(b.text);
    return texts;
}

int RunModal(platform::Dialog& dialog, const std::function<void()>& body, std::vector<NestedDialog>* nested,
             const std::function<void(platform::Dialog&)>& on_nested) {
    const auto previous = platform::SetModalObserver([&](platform::Dialog& running) {
        if (&running == &dialog) {
            body();
            if (dialog.IsRunning()) dialog.EndDialog(platform::kIdCancel);
            return;
        }
        if (nested) nested->push_back({running.TemplateId(), running.Template().caption});
        if (on_nested) on_nested(running);
        if (running.IsRunning()) running.EndDialog(platform::kIdCancel);
    });
    const int result = dialog.DoModal();
    platform::SetModalObserver(previous);
    return result;
}

std::string ColourName(QRgb pixel) {
    return std::string("(") + std::to_string(qRed(pixel)) + ", " + std::to_string(qGreen(pixel)) + ", " +
           std::to_string(qBlue(pixel)) + ")";
}

}  // namespace quillon::test
