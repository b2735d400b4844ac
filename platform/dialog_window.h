// The window of a running Dialog: a QDialog built from the template, holding the controls by
// identifier and the client surface that paint handlers draw on.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <map>
#include <vector>

#include "controls.h"
#include "quillon/platform/dialog.h"
#include "surface.h"

namespace quillon::platform {

// The window of the innermost running dialog, which owns whatever opens next (null when none).
QWidget* InnermostWindow();
// How many message boxes have been shown so far (real or recorded).
int MessageBoxesShown();

class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& owner, const DialogTemplate& tmpl, QWidget* parent);

    QWidget* Control(int id) const;
    // What kind of control an identifier names (null when none).
    const ControlClass* ClassOfControl(int id) const;
    Surface& ClientSurface() { return surface_; }

    // Asks for a repaint of the client area. The paint handler runs from the event loop, like
    // any other handler (never inside the window system's own painting), so it may read
    // controls and show messages. The window system asks the same when it shows the window
    // again (uncovered, restored): the handler then paints what the controls hold now.
    void RequestPaint(bool erase);
    // The dialog's own request: always runs the handler, and lets repaints the window system asks
    // for run it again.
    void Invalidate(bool erase) {
        exposes_wait_ = false;
        RequestPaint(erase);
    }
    // Runs a pending paint now (tests and the gallery use it to settle the picture).
    void PaintNow();
    void FocusFirstControl();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

public:
    void accept() override;
    void reject() override;

private:
    void BuildControl(const ControlTemplate& ct, int index);
    void NameControlsForAssistiveTechnology(const DialogTemplate& tmpl);
    void EraseSurface();
    static const QEvent::Type kPaintRequest;

    struct PlacedControl {
        QWidget* widget;
        const ControlClass* cls;
    };
    Dialog& owner_;
    ControlEvents events_;
    QPushButton* default_button_ = nullptr;  // the template's default button, if any
    std::map<int, PlacedControl> by_id_;
    std::vector<PlacedControl> controls_;  // in template order, statics included
    Surface surface_;
    bool paint_posted_ = false;
    bool erase_pending_ = true;
    bool watching_exposes_ = false;
    // Set when the paint handler last showed a message box (a field it read did not pass): the
    // window system's repaint when that box goes away must not run the handler into the same box
    // again, for ever. Cleared by the dialog's own invalidation or a paint that shows no box.
    bool exposes_wait_ = false;
};

}  // namespace quillon::platform
