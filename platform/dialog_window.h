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

class DialogWindow : public QDialog {
public:
    DialogWindow(Dialog& owner, const DialogTemplate& tmpl, QWidget* parent);

    QWidget* Control(int id) const;
    // What kind of control an identifier names (null when none).
    const ControlClass* ClassOfControl(int id) const;
    Surface& ClientSurface() { return surface_; }

    // Asks for a repaint of the client area. The paint handler runs from the event loop, like
    // any other handler (never inside the window system's own painting), so it may read
    // controls and show messages.
    void RequestPaint(bool erase);
    // Runs a pending paint now (tests and the gallery use it to settle the picture).
    void PaintNow();
    void FocusFirstControl();

protected:
    bool event(QEvent* e) override;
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
};

}  // namespace quillon::platform
