// Labels that size themselves to their caption.
#pragma once

class QLabel;

namespace zarn {

// Makes the label exactly as large as its caption in its font, keeping its
// top-left corner. An empty caption takes the size of one blank, so the
// label keeps its height and a place that the mouse can find.
void AutoSize(QLabel& label);

}  // namespace zarn
