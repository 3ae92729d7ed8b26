"""The print: the plate's and paper's look in the compositor, then the
marks of age applied with numpy to the rendered image."""

import math

import bpy
import numpy as np

from studio import smoothstep


def silver_print(scene):
    """The look of a gelatin silver print from a glass plate: a little
    halation round the lights, the lens darkening the corners and the
    paper's tonal response. Its grain comes later, with the other marks of
    age (age_print)."""
    scene.use_nodes = True
    tree = scene.node_tree
    for node in list(tree.nodes):
        tree.nodes.remove(node)
    links = tree.links
    layers = tree.nodes.new("CompositorNodeRLayers")
    glow = tree.nodes.new("CompositorNodeGlare")
    glow.glare_type = "FOG_GLOW"
    glow.quality = "HIGH"
    glow.threshold = 0.5
    glow.size = 7
    glow.mix = -0.85
    # An orthochromatic plate: blind to red, most sensitive to blue and green.
    channels = tree.nodes.new("CompositorNodeSepRGBA")
    links.new(layers.outputs["Image"], channels.inputs["Image"])
    grey = None
    for channel, weight in (("R", 0.12), ("G", 0.5), ("B", 0.38)):
        scaled = tree.nodes.new("CompositorNodeMath")
        scaled.operation = "MULTIPLY"
        scaled.inputs[1].default_value = weight
        links.new(channels.outputs[channel], scaled.inputs[0])
        if grey is None:
            grey = scaled.outputs[0]
        else:
            total = tree.nodes.new("CompositorNodeMath")
            total.operation = "ADD"
            links.new(grey, total.inputs[0])
            links.new(scaled.outputs[0], total.inputs[1])
            grey = total.outputs[0]
    links.new(grey, glow.inputs["Image"])

    mask = tree.nodes.new("CompositorNodeEllipseMask")
    mask.width = 0.95
    mask.height = 0.8
    blur = tree.nodes.new("CompositorNodeBlur")
    blur.filter_type = "GAUSS"
    blur.use_relative = True
    blur.factor_x = blur.factor_y = 40
    links.new(mask.outputs["Mask"], blur.inputs["Image"])
    falloff = tree.nodes.new("CompositorNodeMapRange")
    falloff.inputs["To Min"].default_value = 0.5
    links.new(blur.outputs["Image"], falloff.inputs["Value"])
    darken = tree.nodes.new("CompositorNodeMixRGB")
    darken.blend_type = "MULTIPLY"
    links.new(glow.outputs["Image"], darken.inputs[1])
    links.new(falloff.outputs["Value"], darken.inputs[2])

    # The paper's curve is drawn on gamma-encoded tones.
    encode = tree.nodes.new("CompositorNodeGamma")
    encode.inputs["Gamma"].default_value = 1 / 2.2
    links.new(darken.outputs["Image"], encode.inputs["Image"])
    # The paper's response: blacks that stay a deep grey, a soft shoulder
    # in the highlights and a gentle S between them.
    paper = tree.nodes.new("CompositorNodeCurveRGB")
    curve = paper.mapping.curves[3]
    curve.points[0].location = (0.0, 0.05)
    curve.points[1].location = (1.0, 0.93)
    curve.points.new(0.22, 0.17)
    curve.points.new(0.7, 0.74)
    paper.mapping.update()
    links.new(encode.outputs["Image"], paper.inputs["Image"])
    decode = tree.nodes.new("CompositorNodeGamma")
    decode.inputs["Gamma"].default_value = 2.2
    links.new(paper.outputs["Image"], decode.inputs["Image"])
    out = tree.nodes.new("CompositorNodeComposite")
    links.new(decode.outputs["Image"], out.inputs["Image"])
    # Paper and emulsion: deep but not empty blacks, soft shoulder.
    scene.view_settings.look = "Medium High Contrast"


def blurred(image, sigma_y, sigma_x=None):
    """Gaussian blur by FFT, the edges mirrored so they do not bleed round."""
    sigma_x = sigma_y if sigma_x is None else sigma_x
    h, w = image.shape
    padded = np.pad(image, ((h // 2, h // 2), (w // 2, w // 2)), mode="reflect")
    fy = np.fft.fftfreq(padded.shape[0])[:, None]
    fx = np.fft.rfftfreq(padded.shape[1])[None, :]
    kernel = np.exp(-2 * math.pi ** 2 * ((fy * sigma_y) ** 2 + (fx * sigma_x) ** 2))
    out = np.fft.irfft2(np.fft.rfft2(padded) * kernel, s=padded.shape)
    return out[h // 2:h // 2 + h, w // 2:w // 2 + w]


def smooth_noise(rng, shape, sigma_y, sigma_x=None):
    """Gaussian noise blurred to the given grain and scaled to unit spread."""
    n = blurred(rng.normal(0, 1, shape), sigma_y, sigma_x)
    return n / n.std()


def halation(v, scale):
    """Light spreading in the plate round the brightest parts."""
    light = np.clip(v - 0.55, 0, None)
    return v + 0.28 * blurred(light, 6 * scale) + 0.16 * blurred(light, 18 * scale)


def uneven_development(v, rng, scale):
    """The developer worked a little unevenly across the plate, and one
    corner came out denser."""
    h, w = v.shape
    yy, xx = np.mgrid[0:h, 0:w] / np.array([h, w])[:, None, None]
    density = (1 + 0.06 * smooth_noise(rng, (h, w), 70 * scale)
               + 0.015 * smooth_noise(rng, (h, w), 20 * scale) - 0.06 * (xx * 0.6 + yy * 0.4 - 0.5))
    return v * density


def silvering(v, rng, scale):
    """Old silver prints tarnish from the edges in: the deep shadows near
    the border take on a faint, patchy metallic veil."""
    h, w = v.shape
    yy, xx = np.mgrid[0:h, 0:w]
    edge = np.minimum(np.minimum(yy, h - 1 - yy) / h, np.minimum(xx, w - 1 - xx) / w)
    veil = np.exp(-edge / 0.06) * np.clip(0.6 + 0.5 * smooth_noise(rng, (h, w), 10 * scale), 0, None)
    return v + 0.05 * veil * (1 - smoothstep(0.05, 0.4, v))


def paper_fibres(v, rng, scale):
    """The paper's fibres show in the lighter tones, where the surface is bare."""
    fibres = smooth_noise(rng, v.shape, 0.7 * scale, 2.2 * scale)
    return v * (1 + 0.012 * fibres * np.clip(v * 1.5, 0.2, 1))


def dust_and_scratches(v, rng, scale):
    """Mostly dark flecks in the emulsion, a rare pale speck of dust on the
    negative, and a few fine hairline scratches."""
    h, w = v.shape
    yy, xx = np.mgrid[0:h, 0:w]
    marks = np.zeros((h, w))
    for _ in range(14):
        y, x = rng.uniform(0, h), rng.uniform(0, w)
        r = rng.uniform(0.5, 1.1) * scale
        sign = 0.5 if rng.uniform() < 0.25 else -0.8
        marks += sign * rng.uniform(0.3, 1) * np.exp(-((yy - y) ** 2 + (xx - x) ** 2) / (2 * r * r))
    for _ in range(3):
        y0, x0 = rng.uniform(0, h), rng.uniform(0, w)
        angle = rng.uniform(0, math.pi)
        length = rng.uniform(0.1, 0.35) * h
        curve = rng.normal(0, 0.0015) / scale
        t = np.linspace(0, length, int(length * 3))
        ys = y0 + t * math.sin(angle) + curve * t ** 2
        xs = x0 + t * math.cos(angle)
        inside = (ys >= 0) & (ys < h) & (xs >= 0) & (xs < w)
        line = np.zeros((h, w))
        np.add.at(line, (ys[inside].astype(int), xs[inside].astype(int)), 1.0)
        marks += 0.16 * np.clip(line, 0, 1) * rng.uniform(0.5, 1)
    marks = blurred(marks, 0.6 * scale)
    return v + 0.5 * np.clip(marks, -1, 1) * (1.05 - v)


def soft_lens(v, scale):
    """A period portrait lens is never quite sharp: its focus is a little
    soft overall, and the uncorrected aberration lays a faint veil of the
    image, out of focus, over the sharp one, which lowers the contrast of
    fine edges and lets the lights glow."""
    sharp = blurred(v, 0.7 * scale)
    return 0.88 * sharp + 0.12 * blurred(v, 6 * scale)


def emulsion_grain(v, rng, scale):
    """The grain of a large, slow plate contact-printed: finer than a pixel
    of the final print, a fine tooth strongest in the middle greys. Coarse
    clumps would read as a fuzzy surface on the sitter."""
    grain = smooth_noise(rng, v.shape, 0.6 * scale)
    return v + 0.02 * grain * np.clip(4 * v * (1 - v), 0.25, 1)


def aged(v, rng):
    """What a century does to a print: v is the display-referred grey,
    0 to 1, rows from the top, at the render's size."""
    scale = v.shape[0] / 600
    v = soft_lens(v, scale)
    v = halation(v, scale)
    v = uneven_development(v, rng, scale)
    v = silvering(v, rng, scale)
    v = paper_fibres(v, rng, scale)
    v = emulsion_grain(v, rng, scale)
    v = dust_and_scratches(v, rng, scale)
    return np.clip(v, 0, 1)


def age_print(path):
    """Ages the rendered print in place. The render is grey already; it is
    read as stored (no colour conversion) and written back at 16 bits."""
    image = bpy.data.images.load(path)
    image.colorspace_settings.name = "Non-Color"
    width, height = image.size
    pixels = np.empty(width * height * 4, dtype=np.float32)
    image.pixels.foreach_get(pixels)
    pixels = pixels.reshape(height, width, 4)
    grey = pixels[::-1, :, :3].mean(axis=2).astype(np.float64)
    pixels[:, :, :3] = aged(grey, np.random.default_rng(11))[::-1, :, None]
    image.pixels.foreach_set(pixels.ravel())
    image.filepath_raw = path
    image.file_format = "PNG"
    image.save()
