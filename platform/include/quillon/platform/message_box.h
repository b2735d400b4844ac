// Message boxes: the application's name as caption, one OK button, and a warning, information
// or no icon. Every box passes through MessageBox(), and a test can put its own handler there
// (record the text and icon, answer OK, show nothing).
#pragma once

#include <functional>
#include <string>

namespace quillon::platform {

enum class MessageIcon { None, Warning, Information };

inline constexpr const char* kApplicationName = "Quillon";

// Shows the box modally over the innermost running dialog and returns when it is dismissed.
void MessageBox(const std::string& text, MessageIcon icon);

using MessageBoxHandler = std::function<void(const std::string& text, MessageIcon icon)>;
// Replaces how boxes are shown; an empty handler restores the real box. Returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace quillon::platform
