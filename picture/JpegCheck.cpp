#include "picture/JpegCheck.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <vector>

namespace {

// libjpeg's error manager with a way out of a fatal error and a record of the
// warnings that mean damaged data.
struct CheckingErrors
{
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it is a pointer to this
    std::jmp_buf exit;
    bool damaged = false;
};

bool isDamageWarning(int code)
{
    switch (code) {
    case JWRN_EXTRANEOUS_DATA: // "Corrupt JPEG data: N extraneous bytes before marker"
    case JWRN_HIT_MARKER:      // "Corrupt JPEG data: premature end of data segment"
    case JWRN_MUST_RESYNC:     // "Corrupt JPEG data: found marker instead of RST"
    case JWRN_HUFF_BAD_CODE:   // "Corrupt JPEG data: bad Huffman code"
    case JWRN_ARITH_BAD_CODE:  // "Corrupt JPEG data: bad arithmetic code"
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_JPEG_EOF:
        return true;
    default:
        return false;
    }
}

void failOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CheckingErrors *>(info->err)->exit, 1);
}

void listen(j_common_ptr info, int level)
{
    if (level < 0 && isDamageWarning(info->err->msg_code)) // a warning, not a trace
        reinterpret_cast<CheckingErrors *>(info->err)->damaged = true;
}

// Decodes the whole file, discarding its rows. Everything that must outlive a
// longjmp lives in the caller.
bool decodeAndListen(jpeg_decompress_struct &info, CheckingErrors &errors, QByteArrayView data,
                     std::vector<JSAMPLE> &row)
{
    if (setjmp(errors.exit))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    row.resize(std::size_t(info.output_width) * std::size_t(info.output_components));
    JSAMPROW rows[] = {row.data()};
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool jpegDataDamaged(QByteArrayView data)
{
    jpeg_decompress_struct info{};
    CheckingErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failOut;
    errors.manager.emit_message = listen;
    std::vector<JSAMPLE> row;
    const bool decoded = decodeAndListen(info, errors, data, row);
    jpeg_destroy_decompress(&info);
    return !decoded || errors.damaged;
}
