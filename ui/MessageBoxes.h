#pragma once

// Shows the programs' messages (showWarning, showNotice) in real message boxes:
//
//   warning box: caption "Предупреждение", warning icon, "ОК" or "&Да"/"&Нет"
//   notice box:  caption "Внимание", exclamation icon, "OK"
//   choice box:  as the warning box, with "&Да", "&Нет" and "Отмена"
//
// Each line the caller gives stays one line in the box, as far as the screen allows.
// Until this is called, messages go to standard error.
void useMessageBoxes();
