#pragma once
#include <QByteArrayView>

// Whether a JPEG file's data is damaged: decoded in full with libjpeg, it meets
// corrupt entropy-coded data, a marker where a restart was due, a progression that
// does not add up, or an early end. Qt's decoder gives such a file as a picture,
// grey where the data was bad, and says so only in its log; here the decoder's own
// warning codes tell it. False for a whole file, also one with unusual but readable
// parts (an unknown JFIF version, extra bytes after its end).
bool jpegDataDamaged(QByteArrayView data);
