#pragma once

class QComboBox;

// Makes a drop-down list open as a plain white list (the box's own Base colour) whose
// items are itemHeight pixels high; 0 gives items as high as a line of the box's font.
// It may be called again for another height.
void setListPopup(QComboBox *box, int itemHeight = 0);
