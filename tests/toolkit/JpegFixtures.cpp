/*
 * Makes JPEG test data in memory with libjpeg and decodes it again as a yardstick. Encode
 * compresses a computed pattern, and the functions that cut, resize or extend a stream find its
 * markers and return a changed copy, so they need a stream that holds a frame header and a scan.
 * Record then wraps a stream for PictureOf to read, while ReferenceDecode goes straight through
 * libjpeg with fixed settings. Both libjpeg users keep the library's call order: create, set up,
 * start, rows, finish, destroy.
 */
#include "tests/toolkit/JpegFixtures.h"

#include "toolkit/pictures/PictureRecord.h"

#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace JpegFixtures {
namespace {
// Gradients, hard edges and fine texture, so that DCT method, upsampling and
// dithering all leave their mark on the decoded pixels.
std::vector<unsigned char> TestPattern(int width, int height, int components) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * components];
            // Checker cells are 7 by 5 pixels, so most of their edges fall inside the 8 by 8
            // blocks JPEG transforms instead of lining up with them.
            const bool edge = (x / 7 + y / 5) % 2 == 0;
            const int texture = ((x * 37 + y * 91) ^ (x * y)) & 31;
            // The gradient runs from 0 to 255 and texture adds up to 31; the mask wraps the sum,
            // so 255 + 5 becomes 4. max(1, ...) keeps a picture one pixel wide from dividing by
            // zero.
            p[0] = static_cast<unsigned char>((x * 255 / std::max(1, width - 1) + texture) & 255);
            if (components == 3) {
                p[1] = static_cast<unsigned char>(edge ? 220 - y % 64 : 30 + texture);
                p[2] = static_cast<unsigned char>((y * 255 / std::max(1, height - 1)) ^
                                                  (x & 8 ? 0x40 : 0));
            }
        }
    }
    return pixels;
}

void SetSampling(jpeg_compress_struct& info, Sampling sampling) {
    if (sampling == Sampling::Grey) {
        return;
    }
    // Chroma at 1 against luma at 2 halves its resolution across, and also down for 4:2:0.
    // jpeg_set_defaults writes these factors too, so this must run after it.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = sampling == Sampling::YCbCr420 ? 2 : 1;
    for (int i = 1; i < 3; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
}

void Quiet(j_common_ptr, int) {}

int SegmentEnd(const QByteArray& stream, int markerStart) {
    // The big-endian length counts its own two bytes but not the marker's: a marker at 100 with
    // length bytes 00 0C ends at 100 + 2 + 12 = 114. The unsigned casts keep bytes above 7F from
    // turning negative.
    const auto high = static_cast<unsigned char>(stream[markerStart + 2]);
    const auto low = static_cast<unsigned char>(stream[markerStart + 3]);
    return markerStart + 2 + (high << 8 | low);
}

int StartOfScan(const QByteArray& stream) {
    return stream.indexOf("\xFF\xDA");
}
} // namespace

QByteArray Encode(int width, int height, Sampling sampling, bool progressive) {
    const int components = sampling == Sampling::Grey ? 1 : 3;
    std::vector<unsigned char> pixels = TestPattern(width, height, components);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // With a null buffer jpeg_mem_dest allocates one itself and the caller must free it; buffer
    // and size are final only after jpeg_finish_compress, so the copy into stream waits for that.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    SetSampling(info, sampling);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[static_cast<std::size_t>(info.next_scanline) * width * components];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray stream(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return stream;
}

QByteArray WithClaimedSize(const QByteArray& stream, int width, int height) {
    QByteArray claimed = stream;
    // Baseline or progressive frame header: marker, length, precision, then
    // height and width, big-endian.
    int frame = claimed.indexOf("\xFF\xC0");
    if (frame < 0) {
        frame = claimed.indexOf("\xFF\xC2");
    }
    // 65500 is 0xFFDC and is stored as FF, then DC.
    claimed[frame + 5] = char(height >> 8);
    claimed[frame + 6] = char(height & 0xFF);
    claimed[frame + 7] = char(width >> 8);
    claimed[frame + 8] = char(width & 0xFF);
    return claimed;
}

QByteArray Truncated(const QByteArray& stream) {
    // Scan data from 600 to 1000 is cut at 600 + 200 = 800, leaving the headers before it whole.
    const int scanData = SegmentEnd(stream, StartOfScan(stream));
    return stream.left(scanData + (stream.size() - scanData) / 2);
}

QByteArray WithUnexpectedSecondScan(const QByteArray& stream) {
    const int sos = StartOfScan(stream);
    const QByteArray scanHeader = stream.mid(sos, SegmentEnd(stream, sos) - sos);
    // Drops the two-byte end marker, repeats the scan header with no data after it, and closes the
    // stream again.
    return stream.left(stream.size() - 2) + scanHeader + QByteArray("\xFF\xD9", 2);
}

QByteArray RecordWithLength(const QByteArray& className, qint32 length, const QByteArray& data) {
    QByteArray record;
    // The name length takes one byte, so the name must fit that; length is written as given and
    // may disagree with the data.
    record.append(static_cast<char>(className.size()));
    record.append(className);
    char lengthBytes[4];
    qToLittleEndian(length, lengthBytes);
    record.append(lengthBytes, 4);
    record.append(data);
    return record;
}

QByteArray Record(const QByteArray& className, const QByteArray& stream) {
    return RecordWithLength(className, static_cast<qint32>(stream.size()), stream);
}

std::unique_ptr<TGraphic> PictureOf(const QByteArray& record) {
    return PictureRecord::Read(Bytes(record));
}

std::span<const std::uint8_t> Bytes(const QByteArray& data) {
    // A view without ownership: data must outlive the span.
    return {reinterpret_cast<const std::uint8_t*>(data.constData()),
            static_cast<std::size_t>(data.size())};
}

QImage ReferenceDecode(const QByteArray& stream, bool quantize) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    errors.emit_message = Quiet;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(stream.constData()),
                 static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&info, TRUE);
    // Output settings count only between jpeg_read_header, which fills in defaults, and
    // jpeg_start_decompress, which acts on them.
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.quantize_colors = quantize ? TRUE : FALSE;
    info.desired_number_of_colors = 236;
    info.two_pass_quantize = TRUE;
    info.dither_mode = JDITHER_FS;
    jpeg_start_decompress(&info);
    QImage image(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 quantize ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (quantize) {
        QList<QRgb> colors;
        // The quantizer may settle on fewer colours than the 236 asked for; the colormap is
        // indexed by component first, then by colour.
        for (int i = 0; i < info.actual_number_of_colors; ++i) {
            colors.append(qRgb(info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]));
        }
        image.setColorTable(colors);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

QByteArray ReadAsset(const char* fileName) {
    QFile file(QStringLiteral(MEAN_ASSETS_DIR "/") + QLatin1String(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

} // namespace JpegFixtures
