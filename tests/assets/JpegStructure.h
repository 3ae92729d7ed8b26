#pragma once

#include <QByteArray>
#include <QList>

// What a marker walk finds in a JPEG stream: the frame, the scans, the
// leading application segment and whatever follows the end-of-image marker.
struct JpegStructure {
    struct Component {
        int id = 0;
        int horizontal = 0;
        int vertical = 0;
    };

    int firstSegment = 0; // the marker right after start-of-image
    int frameMarker = 0;  // 0xC0 for baseline Huffman
    int precision = 0;
    int width = 0;
    int height = 0;
    QList<Component> components;
    QList<int> scanComponentCounts;
    int restartInterval = 0;
    bool hasHuffmanTables = false;

    bool hasJfif = false;
    int jfifVersion = 0; // major * 100 + minor
    int densityUnit = -1;
    int densityX = 0;
    int densityY = 0;
    int thumbnailPixels = -1;

    bool hasExif = false;
    int exifOrientation = 0; // 0 when the Exif block carries none

    bool reachedEnd = false;
    qsizetype bytesAfterEnd = 0;

    // Walks the markers of a whole stream; throws std::runtime_error on a
    // stream that is cut short or not JPEG at all.
    static JpegStructure parse(const QByteArray& stream);
};
