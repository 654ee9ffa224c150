#pragma once

// Shows the programs' messages (ShowWarning, ShowNotice) in real message boxes:
//
//   warning box: caption "Предупреждение", warning icon, "ОК" or "&Да"/"&Нет"
//   notice box:  caption "Внимание", exclamation icon, "OK"
//
// Each line the caller gives stays one line in the box, as far as the screen allows.
// Until this is called, messages go to standard error.
void UseMessageBoxes();
