#include "dialog_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "pictures.h"
#include "quillon/platform/qt_bridge.h"

namespace quillon::platform {

const QEvent::Type DialogWindow::kPaintRequest =
    static_cast<QEvent::Type>(QEvent::registerEventType());

namespace {

// A picture control: the image at its own size, optionally inside a three-pixel sunken border.
QLabel* MakePicture(QWidget* parent, const QPixmap& pixmap, int x, int y, bool border) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    // Margins first: the frame keeps its width in the same margins, and clearing them after it
    // would lay the picture over the border.
    label->setContentsMargins(0, 0, 0, 0);
    const int frame = border ? 3 : 0;
    if (border) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(frame);
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(x, y, pixmap.width() + 2 * frame, pixmap.height() + 2 * frame);
    return label;
}

unsigned KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned keys = 0;
    if (buttons & Qt::LeftButton) keys |= kLeftButton;
    if (buttons & Qt::RightButton) keys |= kRightButton;
    if (buttons & Qt::MiddleButton) keys |= kMiddleButton;
    if (modifiers & Qt::ShiftModifier) keys |= kShiftKey;
    if (modifiers & Qt::ControlModifier) keys |= kControlKey;
    return keys;
}

Point ClientPoint(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

DialogWindow::DialogWindow(Dialog& owner, const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent), owner_(owner) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (tmpl.styles & kStyleCaption) flags |= Qt::WindowTitleHint;
    if (tmpl.styles & kStyleSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tmpl.styles & kStyleMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(QString::fromStdString(tmpl.caption));
    setObjectName(QStringLiteral("dialog%1").arg(tmpl.id));
    setFont(DialogFont());
    const QSize client(DialogUnitsToPixelsX(tmpl.cx), DialogUnitsToPixelsY(tmpl.cy));
    setFixedSize(client);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    surface_ = Surface(client);
    surface_.Fill(palette().color(QPalette::Window));
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i)
        BuildControl(tmpl.controls[i], static_cast<int>(i));
}

void DialogWindow::BuildControl(const ControlTemplate& ct, int index) {
    const PixelRect r = DialogUnitsToPixels(ct.x, ct.y, ct.cx, ct.cy);
    const QString text = QString::fromStdString(ct.text);
    QWidget* w = nullptr;
    bool is_static = false;
    switch (ct.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* b = new QPushButton(text, this);
            b->setAutoDefault(true);
            b->setDefault(ct.kind == ControlKind::DefaultPushButton);
            const int id = ct.id;
            connect(b, &QPushButton::clicked, this, [this, id] { owner_.HandleCommand(id); });
            w = b;
            break;
        }
        case ControlKind::Edit:
        case ControlKind::ReadOnlyEdit: {
            auto* e = new QLineEdit(text, this);
            e->setReadOnly(ct.kind == ControlKind::ReadOnlyEdit);
            w = e;
            break;
        }
        case ControlKind::StaticLeft:
        case ControlKind::StaticCentre:
        case ControlKind::StaticRight: {
            auto* l = new QLabel(text, this);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            const Qt::Alignment h = ct.kind == ControlKind::StaticLeft     ? Qt::AlignLeft
                                    : ct.kind == ControlKind::StaticCentre ? Qt::AlignHCenter
                                                                           : Qt::AlignRight;
            l->setAlignment(h | Qt::AlignTop);
            l->setContentsMargins(0, 0, 0, 0);
            l->setIndent(0);
            w = l;
            is_static = true;
            break;
        }
        case ControlKind::GroupBox:
            w = new QGroupBox(text, this);
            is_static = true;
            break;
        case ControlKind::Bitmap:
            w = MakePicture(this, LoadBitmap(ct.image), r.left, r.top, ct.flags & kBorder);
            is_static = true;
            break;
        case ControlKind::Icon:
            w = MakePicture(this, LoadIconImage(ct.image), r.left, r.top, false);
            is_static = true;
            break;
        case ControlKind::BlackFrame: {
            auto* f = new QFrame(this);
            f->setFrameStyle(QFrame::Box | QFrame::Plain);
            f->setLineWidth(1);
            QPalette p = f->palette();
            p.setColor(QPalette::WindowText, Qt::black);
            f->setPalette(p);
            w = f;
            is_static = true;
            break;
        }
        case ControlKind::DropDownList: {
            auto* c = new QComboBox(this);
            std::vector<std::string> items = ct.items;
            if (ct.flags & kSorted)
                std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
                    return QString::fromStdString(a).compare(QString::fromStdString(b),
                                                             Qt::CaseInsensitive) < 0;
                });
            for (const auto& item : items) c->addItem(QString::fromStdString(item));
            c->setCurrentIndex(-1);
            const int id = ct.id;
            connect(c, &QComboBox::activated, this,
                    [this, id](int) { owner_.HandleSelectionChange(id); });
            w = c;
            break;
        }
    }
    if (ct.kind != ControlKind::Bitmap && ct.kind != ControlKind::Icon) {
        const int height = ct.kind == ControlKind::DropDownList ? kDropDownListHeight : r.height();
        w->setGeometry(r.left, r.top, r.width(), height);
    }
    if (is_static) {
        // Labels, frames and pictures let the mouse through to the dialog, which sees clicks
        // and moves over them in its own client pixels.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
    }
    w->setObjectName(ct.id != kStaticId ? ControlObjectName(ct.id)
                                        : QStringLiteral("static%1").arg(index));
    w->setProperty("quillonControlId", ct.id);
    if (ct.flags & kHidden) w->hide();
    controls_.push_back(w);
    if (ct.id != kStaticId && !by_id_.count(ct.id)) by_id_[ct.id] = w;
}

QWidget* DialogWindow::Control(int id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

void DialogWindow::FocusFirstControl() {
    for (QWidget* w : controls_)
        if (w->focusPolicy() != Qt::NoFocus && !w->isHidden() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
            return;
        }
}

void DialogWindow::RequestPaint(bool erase) {
    erase_pending_ = erase_pending_ || erase;
    if (!paint_posted_) {
        paint_posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kPaintRequest), Qt::LowEventPriority);
    }
}

void DialogWindow::PaintNow() {
    if (!paint_posted_) return;
    paint_posted_ = false;
    if (erase_pending_) surface_.Fill(palette().color(QPalette::Window));
    erase_pending_ = false;
    {
        DrawingContext dc(surface_);
        owner_.OnPaint(dc);
    }
    update();
}

bool DialogWindow::event(QEvent* e) {
    if (e->type() == kPaintRequest) {
        PaintNow();
        return true;
    }
    return QDialog::event(e);
}

void DialogWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    RequestPaint(true);
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_.Image());
}

void DialogWindow::mouseMoveEvent(QMouseEvent* e) {
    owner_.OnMouseMove(KeyStateOf(e->buttons(), e->modifiers()), ClientPoint(e));
}

void DialogWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        owner_.OnLeftButtonDown(KeyStateOf(e->buttons(), e->modifiers()), ClientPoint(e));
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // The default button when there is one; otherwise the OK command.
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
        owner_.HandleCommand(kIdOk);
        return;
    }
    if (plain && e->key() == Qt::Key_Escape) {
        owner_.HandleCommand(kIdCancel);
        return;
    }
    QWidget::keyPressEvent(e);
}

void DialogWindow::closeEvent(QCloseEvent* e) {
    // The close box is the Cancel command; the dialog ends only if its handler says so.
    e->ignore();
    owner_.HandleCommand(kIdCancel);
}

void DialogWindow::accept() { owner_.HandleCommand(kIdOk); }
void DialogWindow::reject() { owner_.HandleCommand(kIdCancel); }

}  // namespace quillon::platform
