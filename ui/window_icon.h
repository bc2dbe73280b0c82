// The window's icon: the 32 x 32 image in 16 colours and the same picture
// drawn for 16, 22, 24, 48, 64 and 128 pixels, so that task bars and window
// switchers pick a sharp one at any scale.
#pragma once

#include <QIcon>

namespace zarn {

// Built from pixels compiled into the program: an icon read from image files
// would have Qt scan the icon engine plugins and load every image format
// plugin, all before the window can show.
QIcon WindowIcon();

}  // namespace zarn
