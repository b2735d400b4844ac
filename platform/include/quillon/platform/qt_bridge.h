// The Qt side of the dialog layer, for the program's entry point, the GUI tests and the dialog
// gallery. Dialog code never includes this header.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>

#include "quillon/platform/dialog.h"

namespace quillon::platform {

// The look every dialog has: the desktop style with bevelled three-dimensional controls. Call
// once after the QApplication exists.
void SetUpDesktopLook();
// The font that stands in for the 8-point dialog font of the templates.
QFont DialogFont();

// Object name of the control with an identifier ("id1018"); template statics without one are
// named "static<template index>".
QString ControlObjectName(int id);

// The window of a running dialog, its control by identifier (null when absent or not running).
QDialog* WindowOf(const Dialog& dialog);
QWidget* ControlOf(const Dialog& dialog, int id);

// Runs any paint the dialog has pending, then returns its client surface (what paint handlers
// drew, without the controls).
QImage ClientImage(Dialog& dialog);
// Runs any pending paint and renders the whole window, controls included.
QImage RenderDialog(Dialog& dialog);

}  // namespace quillon::platform
