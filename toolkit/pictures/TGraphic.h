#pragma once

#include <cstdint>
#include <span>

class QByteArray;
class QPainter;
class QRect;

// A picture kind: knows its pixel size, loads from its stored stream and draws
// itself into a rectangle.
class TGraphic {
public:
    TGraphic() = default;
    virtual ~TGraphic();
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // True when drawing would show nothing.
    virtual bool Empty() const = 0;
    // May raise an error derived from Exception when the stream is unusable.
    virtual void LoadFromStream(std::span<const std::uint8_t> stream) = 0;
    // The same for a stream that lies inside `owner`; a kind that keeps its
    // stream may share `owner` instead of copying the bytes.
    virtual void LoadFromSharedStream(const QByteArray& owner,
                                      std::span<const std::uint8_t> stream);
    // May raise an error derived from Exception; the painter is left as it was.
    virtual void Draw(QPainter& painter, const QRect& target) = 0;
};
