#include "toolkit/pictures/JpegDecoding.h"

#include "platform/BitmapMemory.h"

#include <csetjmp>
#include <cstdio>
#include <limits>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return.
// It jumps back to the one function below that called setjmp; between setjmp
// and the jump only plain C data lives, so nothing is left without its
// destructor, and the decompressor is destroyed on both paths.

namespace {
constexpr int kColorTableSize = 236;
constexpr int kRowsPerRead = 16;

struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ExitByJump(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1);
}

// Warnings (corrupt entropy data, a stream that ends early) and traces are not
// errors: decoding goes on.
void IgnoreMessage(j_common_ptr, int) {}

jpeg_error_mgr* InstallErrorManager(JumpingErrorManager& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitByJump;
    errors.base.emit_message = IgnoreMessage;
    return &errors.base;
}

void AttachStream(jpeg_decompress_struct& info, std::span<const std::uint8_t> stream) {
    // jpeg_mem_src supplies a fake end-of-image marker when the stream ends early.
    jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
}

void SetDecodeParameters(jpeg_decompress_struct& info, bool quantize) {
    info.scale_num = 1;
    info.scale_denom = 1;
    if (info.out_color_space != JCS_RGB) {
        // The library's default for YCbCr is RGB already; grey streams become RGB too.
        info.out_color_space = JCS_RGB;
    }
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.buffered_image = FALSE;
    info.quantize_colors = quantize ? TRUE : FALSE;
    if (quantize) {
        info.desired_number_of_colors = kColorTableSize;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
    }
}

void CopyColorMap(const jpeg_decompress_struct& info, JpegBitmap& bitmap) {
    bitmap.colorCount = info.actual_number_of_colors;
    for (int i = 0; i < info.actual_number_of_colors; ++i) {
        const int red = info.colormap[0][i];
        const int green = info.out_color_components > 1 ? info.colormap[1][i] : red;
        const int blue = info.out_color_components > 2 ? info.colormap[2][i] : red;
        bitmap.colorTable[i] = 0xff000000u | (red << 16) | (green << 8) | blue;
    }
}

int RowStride(const jpeg_decompress_struct& info) {
    const int rowBytes = static_cast<int>(info.output_width) * info.output_components;
    return (rowBytes + 3) & ~3;
}

// The bitmap's size before decoding starts: full size, so the output has the
// image's own dimensions; one byte a pixel with a colour table, three without.
std::uint64_t BitmapBytes(const jpeg_decompress_struct& info) {
    const std::uint64_t components = info.quantize_colors ? 1 : 3;
    const std::uint64_t rowBytes = (std::uint64_t(info.image_width) * components + 3) & ~3ull;
    return rowBytes * info.image_height;
}

// The bitmap first; what is left is the library's for its work buffers (the
// whole image for the two-pass quantiser, all coefficients for a progressive
// stream), which it then refuses to exceed.
void LimitMemory(jpeg_decompress_struct& info, std::uint64_t memoryLimit) {
    const std::uint64_t bitmap = BitmapBytes(info);
    if (bitmap >= memoryLimit) {
        ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
    }
    const std::uint64_t rest = memoryLimit - bitmap;
    const auto longest = static_cast<std::uint64_t>(std::numeric_limits<long>::max());
    info.mem->max_memory_to_use = static_cast<long>(rest < longest ? rest : longest);
}

void ReadAllRows(jpeg_decompress_struct& info, unsigned char* pixels, int stride) {
    JSAMPROW rows[kRowsPerRead];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        JDIMENSION count = info.output_height - first;
        if (count > kRowsPerRead) {
            count = kRowsPerRead;
        }
        for (JDIMENSION i = 0; i < count; ++i) {
            rows[i] = pixels + static_cast<std::size_t>(first + i) * stride;
        }
        jpeg_read_scanlines(&info, rows, count);
    }
}
} // namespace

int ReadJpegHeader(std::span<const std::uint8_t> stream, JpegHeader& header) {
    jpeg_decompress_struct info{};
    JumpingErrorManager errors;
    info.err = InstallErrorManager(errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return errors.base.msg_code;
    }
    jpeg_create_decompress(&info);
    AttachStream(info, stream);
    jpeg_read_header(&info, TRUE);
    const bool multipleScans = jpeg_has_multiple_scans(&info);
    header.width = static_cast<int>(info.image_width);
    header.height = static_cast<int>(info.image_height);
    header.multipleScans = multipleScans;
    jpeg_destroy_decompress(&info);
    return 0;
}

int DecodeJpeg(std::span<const std::uint8_t> stream, bool quantize, std::uint64_t memoryLimit,
               JpegBitmap& bitmap) {
    jpeg_decompress_struct info{};
    JumpingErrorManager errors;
    unsigned char* volatile pixels = nullptr;
    info.err = InstallErrorManager(errors);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        Platform::FreeBitmapPixels(pixels);
        bitmap.pixels = nullptr;
        return errors.base.msg_code;
    }
    jpeg_create_decompress(&info);
    AttachStream(info, stream);
    jpeg_read_header(&info, TRUE);
    SetDecodeParameters(info, quantize);
    LimitMemory(info, memoryLimit);
    jpeg_start_decompress(&info);
    const int stride = RowStride(info);
    pixels = static_cast<unsigned char*>(
        Platform::AllocateBitmapPixels(static_cast<std::size_t>(stride) * info.output_height));
    if (pixels == nullptr) {
        ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
    }
    if (quantize) {
        CopyColorMap(info, bitmap);
    }
    ReadAllRows(info, pixels, stride);
    jpeg_finish_decompress(&info);
    bitmap.width = static_cast<int>(info.output_width);
    bitmap.height = static_cast<int>(info.output_height);
    bitmap.stride = stride;
    bitmap.pixels = pixels;
    jpeg_destroy_decompress(&info);
    return 0;
}
