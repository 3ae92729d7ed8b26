/*
 * Walks a JPEG stream marker by marker and records its structure without decoding any pixels.
 * Reads are bounds-checked, so running off the end becomes an exception instead of a bad access.
 * Frame, JFIF and Exif segments go to helpers that fill one shared result. Segments are stepped
 * over by their stated length, but the data after a scan header has none and is searched for the
 * next marker.
 */
#include "tests/assets/JpegStructure.h"

#include <stdexcept>

namespace {

// Marker codes, by the names the JPEG standard gives them.
enum Marker : int {
    SOI = 0xD8,
    EOI = 0xD9,
    SOS = 0xDA,
    DHT = 0xC4,
    DRI = 0xDD,
    APP0 = 0xE0,
    APP1 = 0xE1
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    int byteAt(qsizetype at) const {
        if (at < 0 || at >= bytes_.size())
            throw std::runtime_error("stream ends inside a segment");
        return static_cast<unsigned char>(bytes_[at]);
    }
    int bigEndian16(qsizetype at) const { return byteAt(at) << 8 | byteAt(at + 1); }
    int word16(qsizetype at, bool little) const {
        return little ? byteAt(at) | byteAt(at + 1) << 8 : bigEndian16(at);
    }
    quint32 word32(qsizetype at, bool little) const {
        // Both halves become unsigned before the shift, so a high half of 0x8000 or more cannot
        // overflow an int. Little-endian bytes 2A 00 01 00 give a = 0x002A, b = 0x0001 and the
        // result 0x0001002A.
        const quint32 a = word16(at, little), b = word16(at + 2, little);
        return little ? a | b << 16 : a << 16 | b;
    }
    QByteArray slice(qsizetype at, qsizetype length) const {
        // Touching the last byte makes a short slice throw; mid() alone would quietly return fewer
        // bytes.
        byteAt(at + length - 1);
        return bytes_.mid(at, length);
    }
    qsizetype size() const { return bytes_.size(); }

private:
    // Not a copy: the array must outlive the reader.
    const QByteArray& bytes_;
};

void readFrame(const Reader& in, qsizetype body, JpegStructure& out) {
    out.precision = in.byteAt(body);
    out.height = in.bigEndian16(body + 1);
    out.width = in.bigEndian16(body + 3);
    const int count = in.byteAt(body + 5);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = body + 6 + 3 * i;
        // One byte holds both factors, horizontal in the high half: 0x21 means 2 across and 1
        // down.
        const int sampling = in.byteAt(at + 1);
        out.components.append({in.byteAt(at), sampling >> 4, sampling & 0x0F});
    }
}

void readJfif(const Reader& in, qsizetype body, int length, JpegStructure& out) {
    // The explicit 5 keeps the closing NUL in the comparison. Other APP0 content leaves the
    // defaults untouched.
    if (length < 14 || in.slice(body, 5) != QByteArray("JFIF\0", 5))
        return;
    out.hasJfif = true;
    out.jfifVersion = in.byteAt(body + 5) * 100 + in.byteAt(body + 6);
    out.densityUnit = in.byteAt(body + 7);
    out.densityX = in.bigEndian16(body + 8);
    out.densityY = in.bigEndian16(body + 10);
    out.thumbnailPixels = in.byteAt(body + 12) * in.byteAt(body + 13);
}

// Exif: "Exif\0\0", then a TIFF header whose IFD0 is searched for the
// orientation tag (0x0112).
void readExif(const Reader& in, qsizetype body, int length, JpegStructure& out) {
    if (length < 14 || in.slice(body, 6) != QByteArray("Exif\0\0", 6))
        return;
    out.hasExif = true;
    const qsizetype tiff = body + 6;
    const bool little = in.slice(tiff, 2) == "II";
    // TIFF offsets count from the TIFF header, not from the start of the segment or the stream.
    const qsizetype ifd = tiff + in.word32(tiff + 4, little);
    const int entries = in.word16(ifd, little);
    for (int i = 0; i < entries; ++i) {
        const qsizetype entry = ifd + 2 + 12 * i;
        if (in.word16(entry, little) == 0x0112)
            out.exifOrientation = in.word16(entry + 8, little);
    }
}

// Entropy-coded data runs until a marker other than a stuffed zero or a
// restart marker; returns the position of that marker's 0xFF.
qsizetype skipEntropyData(const Reader& in, qsizetype at) {
    for (;; ++at) {
        if (in.byteAt(at) != 0xFF)
            continue;
        // For FF 00 the scan moves on. For FF FF it stops at the first FF, and parse() then skips
        // that as a fill byte.
        const int next = in.byteAt(at + 1);
        if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
            return at;
    }
}

} // namespace

JpegStructure JpegStructure::parse(const QByteArray& stream) {
    const Reader in(stream);
    if (in.byteAt(0) != 0xFF || in.byteAt(1) != SOI)
        throw std::runtime_error("no start-of-image marker");
    JpegStructure out;
    qsizetype at = 2;
    while (at < in.size()) {
        if (in.byteAt(at) != 0xFF)
            throw std::runtime_error("expected a marker");
        const int marker = in.byteAt(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (out.firstSegment == 0)
            out.firstSegment = marker;
        // Must come before the length is read, because this marker has no length field.
        if (marker == EOI) {
            out.reachedEnd = true;
            out.bytesAfterEnd = in.size() - (at + 2);
            return out;
        }
        const int length = in.bigEndian16(at + 2);
        const qsizetype body = at + 4;
        // The length counts its own two bytes but not the marker: at 2 with length 16, the last
        // byte is 19 and the next marker is at 20.
        in.byteAt(at + 1 + length); // the whole segment must be present
        // This range holds the frame headers, apart from three codes with other uses.
        if (marker >= 0xC0 && marker <= 0xCF && marker != DHT && marker != 0xC8 && marker != 0xCC) {
            out.frameMarker = marker;
            readFrame(in, body, out);
        } else if (marker == DHT) {
            out.hasHuffmanTables = true;
        } else if (marker == DRI) {
            out.restartInterval = in.bigEndian16(body);
        } else if (marker == APP0) {
            readJfif(in, body, length - 2, out);
        } else if (marker == APP1) {
            readExif(in, body, length - 2, out);
        }
        at += 2 + length;
        if (marker == SOS) {
            out.scanComponentCounts.append(in.byteAt(body));
            at = skipEntropyData(in, at);
        }
    }
    throw std::runtime_error("no end-of-image marker");
}
