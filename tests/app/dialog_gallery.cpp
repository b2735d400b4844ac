// dialog-gallery FOLDER: renders every dialog of the application offscreen, one PNG per dialog
// (and one for each message box a dialog's buttons show), so a person can look at them.
//
// Each dialog runs modally as in the application; once its loop runs, the window is rendered
// and the dialog ended. Add a row to kDialogs when a dialog lands.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QLineEdit>

#include "about_dlg.h"
#include "angle_dlg.h"
#include "colour_dlg.h"
#include "geo_dlg.h"
#include "linear_dlg.h"
#include "quillon/platform/qt_bridge.h"
#include "quillon/resources/resources.h"
#include "tools_dlg.h"
#include "world_map_dlg.h"

namespace {

using quillon::platform::Dialog;

struct GalleryEntry {
    const char* name;
    std::function<std::unique_ptr<Dialog>()> make;
    // A button whose message box is rendered as well (0: none).
    int message_button = 0;
    // What a user does before the picture is taken (typing, pressing buttons), if anything.
    std::function<void(Dialog&)> prepare = {};
};

void Type(Dialog& dialog, int id, const char* text) {
    if (auto* edit = qobject_cast<QLineEdit*>(quillon::platform::ControlOf(dialog, id)))
        edit->setText(QString::fromLatin1(text));
}

void Press(Dialog& dialog, int id) {
    if (auto* button = qobject_cast<QPushButton*>(quillon::platform::ControlOf(dialog, id))) button->click();
}

namespace geo = quillon::resources::geo;
namespace linear = quillon::resources::linear;
namespace angle = quillon::resources::angle;
namespace colour = quillon::resources::colour;

void Choose(Dialog& dialog, int id, int index) {
    if (auto* list = qobject_cast<QComboBox*>(quillon::platform::ControlOf(dialog, id))) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
}

const GalleryEntry kDialogs[] = {
    {"102-launcher", [] { return std::make_unique<quillon::CToolsDlg>(); }},
    {"100-about", [] { return std::make_unique<quillon::CAboutDlg>(); }, quillon::resources::about::kLegalNoticeButton},
    {"146-geo", [] { return std::make_unique<quillon::CGeoDlg>(); }, geo::kInfoButton},
    {"146-geo-converted", [] { return std::make_unique<quillon::CGeoDlg>(); }, 0,
     [](Dialog& dlg) {
         // The worked point: zone 18, easting 323,480.9, northing 4,306,483.7.
         Type(dlg, geo::kLatitude, "38.889504696");
         Type(dlg, geo::kLongitude, "-77.035267431");
         Press(dlg, geo::kGdsToUtmButton);
     }},
    {"142-linear", [] { return std::make_unique<quillon::CLinearDlg>(); }},
    {"142-linear-converted", [] { return std::make_unique<quillon::CLinearDlg>(); }, 0,
     [](Dialog& dlg) {
         Type(dlg, linear::kInput, "1");
         Choose(dlg, linear::kInputUnit, 5);  // Miles, to Meters
     }},
    {"139-angle", [] { return std::make_unique<quillon::CAngleDlg>(); }},
    {"139-angle-converted", [] { return std::make_unique<quillon::CAngleDlg>(); }, 0,
     [](Dialog& dlg) {
         Type(dlg, angle::kInput, "135");
         Press(dlg, angle::kConvertButton);
     }},
    {"144-colour", [] { return std::make_unique<quillon::CColorDlg>(); }, colour::kInfoButton},
    {"144-colour-converted", [] { return std::make_unique<quillon::CColorDlg>(); }, 0,
     [](Dialog& dlg) {
         Type(dlg, colour::kInputValue1, "30");
         Type(dlg, colour::kInputValue2, "144");
         Type(dlg, colour::kInputValue3, "255");
         Choose(dlg, colour::kOutputModel, 2);  // to HSB
     }},
    {"153-world-map",
     [] {
         auto map = std::make_unique<quillon::CWorldMapDlg>();
         map->SetPosition(40, -100);
         return map;
     }},
};

bool Save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "dialog-gallery: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog-gallery FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quillon::platform::SetUpDesktopLook();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "dialog-gallery: cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    for (const GalleryEntry& entry : kDialogs) {
        std::unique_ptr<Dialog> dialog = entry.make();
        const QString name = QString::fromLatin1(entry.name);
        quillon::platform::SetModalObserver([&](Dialog& running) {
            if (&running != dialog.get()) {
                running.EndDialog(quillon::platform::kIdCancel);
                return;
            }
            if (entry.prepare) entry.prepare(running);
            ok = Save(quillon::platform::RenderDialog(running), folder, name) && ok;
            if (entry.message_button != 0) {
                // The real message box: rendered once its own loop runs, then dismissed.
                QTimer::singleShot(0, [&] {
                    if (QWidget* box = QApplication::activeModalWidget()) {
                        ok = Save(box->grab().toImage(), folder, name + QStringLiteral("-message")) && ok;
                        box->close();
                    }
                });
                if (auto* button =
                        qobject_cast<QPushButton*>(quillon::platform::ControlOf(running, entry.message_button)))
                    button->click();
            }
            running.EndDialog(quillon::platform::kIdCancel);
        });
        dialog->DoModal();
    }
    quillon::platform::SetModalObserver({});
    return ok ? 0 : 1;
}
