#pragma once
// Application icons: a little chalkboard in a wooden frame with a glossy ball; the editor's
// icon adds a pencil.

#include <QImage>

namespace Art {

enum class AppIconKind { Pupil, Editor };

// A square icon with alpha, `size` pixels wide.
QImage appIcon(AppIconKind kind, int size);

}  // namespace Art
