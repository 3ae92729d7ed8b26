"""Studio portrait of an elderly officer: a head modelled as a smooth blend
of anatomical volumes, skin with subsurface scattering and pores, strand hair
for the moustache, brows and the short grey hair, a dark high-collared tunic.
Low-key light from one side; the make file turns the render grey."""

import math
import os
import sys

import bmesh
import bpy
import numpy as np
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import studio  # noqa: E402
from studio import map_range, smoothstep  # noqa: E402

EYES = [np.array((s * 0.032, -0.0725, 0.007)) for s in (-1, 1)]
EYE_RADIUS = 0.012
# Centre and reach of the lower lip's red, a little beyond its shape.
LOWER_LIP = ((0.0, -0.0856, -0.0718), (0.024, 0.014, 0.0085))


# --- distance fields -------------------------------------------------------

def ellipsoid(p, centre, radii):
    q = (p - np.asarray(centre)) / np.asarray(radii)
    k0 = np.linalg.norm(q, axis=1)
    k1 = np.linalg.norm(q / np.asarray(radii), axis=1)
    return k0 * (k0 - 1.0) / np.maximum(k1, 1e-9)


def capsule(p, a, b, ra, rb):
    a, b = np.asarray(a), np.asarray(b)
    ab = b - a
    t = np.clip(((p - a) @ ab) / (ab @ ab), 0.0, 1.0)
    closest = a + t[:, None] * ab
    return np.linalg.norm(p - closest, axis=1) - (ra + (rb - ra) * t)


def smin(a, b, k):
    h = np.clip(0.5 + 0.5 * (b - a) / k, 0.0, 1.0)
    return b + (a - b) * h - k * h * (1.0 - h)


def smax(a, b, k):
    return -smin(-a, -b, k)


def mirrored(p, field):
    """Evaluates a one-sided feature on both sides of the face."""
    q = p.copy()
    q[:, 0] = np.abs(q[:, 0])
    return field(q)


def age_lines(p):
    """Depth of the creases of an old face, pressed into the surface: the
    furrows of the forehead, the frown between the brows, crow's feet at the
    outer corners of the eyes and the arcs of the lower lids."""
    x, y, z = np.abs(p[:, 0]), p[:, 1], p[:, 2]
    front = smoothstep(-0.035, -0.06, y)
    # Forehead furrows, wavering and broken across the brow.
    phase = (z - 0.036) / 0.0085 + 0.3 * np.sin(p[:, 0] * 55) + 0.12 * np.sin(p[:, 0] * 190 + 1.3)
    # Each is a soft groove with a roll of skin between it and the next,
    # broad enough to hold the light at the size of the print.
    wave = np.cos(2 * np.pi * phase)
    furrow = smoothstep(0.45, 1.0, wave) - 0.3 * smoothstep(-0.2, -1.0, wave)
    furrow *= smoothstep(0.03, 0.042, z) * (1 - smoothstep(0.078, 0.09, z)) * (1 - smoothstep(0.035, 0.058, x))
    furrow *= 0.55 + 0.45 * np.sin(p[:, 0] * 38 + z * 140 + 0.7) ** 2
    depth = 0.0024 * furrow * front
    # Two upright frown lines above the nose.
    frown = np.exp(-(((x - 0.0065) / 0.0011) ** 2)) * smoothstep(0.012, 0.018, z) * (1 - smoothstep(0.03, 0.038, z))
    depth += 0.0011 * frown * front
    # Crow's feet fanning from the outer corner of each eye.
    cx, cz = 0.046, 0.005
    r = np.hypot(x - cx, z - cz)
    angle = np.arctan2(z - cz, x - cx)
    rays = smoothstep(0.8, 1.0, np.cos(angle * 11 + 1.5 * np.sin(r * 260)))
    fan = smoothstep(0.003, 0.007, r) * (1 - smoothstep(0.016, 0.024, r)) * (1 - smoothstep(0.6, 1.0, np.abs(angle)))
    depth += 0.0012 * rays * fan * smoothstep(-0.02, -0.045, y)
    # Arcs under the lower lids.
    ex, ez = EYES[1][0], EYES[1][2]
    re_ = np.hypot(x - ex, z - ez)
    arcs = np.exp(-(((re_ - 0.0195) / 0.0013) ** 2))
    arcs *= smoothstep(ez - 0.004, ez - 0.012, z) * (1 - smoothstep(0.016, 0.024, np.abs(x - ex)))
    depth += 0.001 * arcs * front
    # The crease where the lid meets the cheek, running down and out from
    # the inner corner of the eye under the pad of the cheek.
    t_ = np.clip((x - 0.022) / 0.03, 0.0, 1.0)
    under_z = -0.019 - 0.018 * t_
    lid_cheek = np.exp(-(((z - under_z) / 0.0016) ** 2)) * smoothstep(0.0, 0.2, t_) * smoothstep(1.0, 0.7, t_)
    depth += 0.0014 * lid_cheek * front
    # The folds from the wings of the nose down past the mouth corners.
    t = (-0.03 - z) / 0.045
    fold_x = 0.019 + 0.014 * np.clip(t, 0.0, 1.0)
    fold = np.exp(-(((x - fold_x) / 0.0022) ** 2)) * smoothstep(0.0, 0.15, t) * smoothstep(1.0, 0.75, t)
    depth += 0.0025 * fold * front
    # Finer lines down the sagging cheeks, beside the fold and wavering.
    for k, weight in ((1, 0.8), (2, 0.6), (3, 0.4), (4, 0.25)):
        line_x = fold_x + 0.0045 * k + 0.0012 * np.sin(z * 160 + 2 * k)
        line = np.exp(-(((x - line_x) / 0.0012) ** 2)) * smoothstep(0.0, 0.25, t + 0.3) * smoothstep(1.0, 0.7, t)
        depth += 0.0008 * weight * line * front
    return depth


def head_field(p):
    return head_shape(lopsided(p)) + age_lines(p) + skull_relief(p) + face_relief(p) + marionette_lines(p)


def face_relief(p):
    """Old faces are lumpy: fat pads, small swellings and the coarse,
    bumpy skin of the nose break up the smooth planes."""
    x, y, z = p[:, 0], p[:, 1], p[:, 2]
    front = smoothstep(-0.04, -0.08, y)
    broad = (np.sin(x * 97 + 0.4) * np.sin(z * 83 - 1.3) + 0.5 * np.sin(x * 151 - z * 127 + y * 60 + 2.2))
    nose = np.exp(-((x / 0.014) ** 2 + ((y + 0.106) / 0.014) ** 2 + ((z + 0.03) / 0.014) ** 2))
    bumps = np.sin(x * 1700 + 1.1) * np.sin(z * 1500 + 0.3) * np.sin(y * 1300 - 0.7)
    return -0.0008 * broad * front - 0.0005 * bumps * nose


def lopsided(p):
    """No face is symmetric: the jaw, mouth and nose tip sit a little to one
    side and the right cheek hangs lower than the left. The eyes stay put,
    their balls are separate objects."""
    q = p.copy()
    low = smoothstep(-0.015, -0.07, p[:, 2])
    q[:, 0] -= 0.0025 * low
    q[:, 2] += 0.0015 * low * smoothstep(0.0, 0.04, p[:, 0])
    return q


def skull_relief(p):
    """A real crown is no dome: the sutures, the bumps of the parietal bones
    and small dents show under thin old skin, more on top than at the sides,
    and a few broad lumps break the outline."""
    x, y, z = p[:, 0], p[:, 1], p[:, 2]
    on_top = smoothstep(0.03, 0.085, z)
    waves = (np.sin(x * 61 + 0.7) * np.sin(y * 47 + 1.9) + 0.6 * np.sin(x * 113 - y * 91 + z * 37)
             + 0.35 * np.sin(x * 211 + y * 173 - 2.1))
    lumps = np.sin(x * 29 + 1.3) * np.sin(y * 23 - 0.4) * np.sin(z * 31 + 2.0)
    return -(0.0011 * waves + 0.0022 * lumps) * on_top


def cranium(p):
    """The vault of an old skull: low and broad, flat over the top, widest
    above and behind the ears where the parietal bones bulge, and full at
    the back, so the outline is no egg."""
    d = ellipsoid(p, (0, 0.018, 0.022), (0.071, 0.099, 0.09))
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.03, 0.03, 0.05), (0.04, 0.06, 0.045))), 0.025)
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.045, 0.022, 0.014), (0.027, 0.055, 0.042))), 0.02)
    return smax(d, p[:, 2] - 0.111, 0.04)


def eyelids(q):
    """The lids of one eye: a skin shell round the ball with an almond
    opening whose outer corner droops, and thick rounded rims along it.
    The upper rim hides the top of the iris."""
    e = EYES[1]
    shell = np.linalg.norm(q - e, axis=1) - (EYE_RADIUS + 0.0021)
    drooped = q.copy()
    drooped[:, 2] += 0.12 * (q[:, 0] - e[0])
    centre = (e[0] + 0.0008, e[2] - 0.0012)
    opening = ellipsoid(drooped, (centre[0], -0.09, centre[1]), (0.0128, 0.012, 0.0049))
    lids = smax(shell, -opening, 0.0012)
    edge, _ = ring_distance(drooped[:, 0], drooped[:, 2], centre, 0.0128, 0.0049)
    front = np.where(q[:, 1] < e[1] - 0.006, 0.0, 1.0)
    rims = np.hypot(edge, shell + 0.0008) - 0.0013 + front
    return smin(lids, rims, 0.0012)


def eye_region(p, d):
    """Deep sockets under the brow, the lids, the fold of skin that hangs
    over the upper lid of an old man, heaviest at the outer corner, and the
    pouch under the lower lid."""
    d = smax(d, -mirrored(p, lambda q: ellipsoid(q, (0.032, -0.088, 0.006), (0.019, 0.017, 0.014))), 0.012)
    d = smin(d, mirrored(p, eyelids), 0.004)
    e = EYES[1]
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.035, -0.0825, e[2] + 0.0097), (0.0155, 0.0062, 0.0058))),
             0.004)
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.0445, -0.078, e[2] + 0.0058), (0.0085, 0.0062, 0.0048))),
             0.004)
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.034, -0.0815, e[2] - 0.0135), (0.0145, 0.0068, 0.0058))),
             0.004)
    return d


def nose(p, d):
    """A bony bridge set back under the brow with a hump, then a drooping,
    bulbous tip of two cartilage domes, the wings set off from it and from
    the cheek by creases, and the nostrils under them."""
    d = smin(d, capsule(p, (0, -0.082, 0.014), (0, -0.106, -0.024), 0.0064, 0.0102), 0.011)
    d = smin(d, ellipsoid(p, (0, -0.0985, -0.004), (0.0058, 0.0062, 0.01)), 0.006)  # hump
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.0046, -0.1085, -0.032), (0.0096, 0.0122, 0.0108))), 0.007)
    d = smin(d, ellipsoid(p, (0, -0.1, -0.022), (0.007, 0.008, 0.008)), 0.006)  # supratip
    wing = mirrored(p, lambda q: ellipsoid(q, (0.0135, -0.0975, -0.036), (0.0086, 0.0085, 0.0068)))
    d = smin(d, wing, 0.004)
    # The crease round the top and back of each wing.
    above = smoothstep(-0.044, -0.034, p[:, 2])
    d = d + 0.0011 * np.exp(-((wing / 0.0011) ** 2)) * above
    return smax(d, -mirrored(p, lambda q: ellipsoid(q, (0.0068, -0.104, -0.0425), (0.0038, 0.0055, 0.0024))), 0.002)


def neck_sag(p, d):
    """An old neck: the slack skin under the chin hangs in a soft pouch
    onto the collar's edge, and the neck swells where the collar presses
    it, so the skin meets the cloth instead of a dark gap."""
    d = smin(d, ellipsoid(p, (0, -0.055, -0.1), (0.028, 0.022, 0.011)), 0.014)
    return smin(d, ellipsoid(p, (0, 0.014, -0.118), (0.061, 0.057, 0.026)), 0.02)


def mouth_and_chin(p, d):
    """The full lower lip of an old man pushed forward under the moustache,
    and the fat pad of the chin below it, the two parted by a crease."""
    d = smin(d, ellipsoid(p, (0, -0.0856, -0.0718), (0.0195, 0.0078, 0.0056)), 0.005)
    d = smin(d, ellipsoid(p, (0, -0.0775, -0.0975), (0.019, 0.012, 0.0135)), 0.008)
    x, z = np.abs(p[:, 0]), p[:, 2]
    front = smoothstep(-0.05, -0.075, p[:, 1])
    crease = np.exp(-(((z + 0.0825 - 9 * x * x) / 0.0028) ** 2)) * (1 - smoothstep(0.016, 0.026, x))
    lips = np.exp(-(((z + 0.0655) / 0.0009) ** 2)) * (1 - smoothstep(0.018, 0.024, x))
    return d + (0.0026 * crease + 0.0016 * lips) * front


def marionette_lines(p):
    """The creases from the corners of the mouth down to the jaw."""
    x, z = np.abs(p[:, 0]), p[:, 2]
    t = np.clip((-0.068 - z) / 0.035, 0.0, 1.0)
    line_x = 0.025 + 0.006 * t
    along = smoothstep(0.0, 0.15, t) * smoothstep(1.0, 0.7, t) * ((-0.068 - z) > 0)
    return 0.0016 * np.exp(-(((x - line_x) / 0.0017) ** 2)) * along * smoothstep(-0.05, -0.075, p[:, 1])


def head_shape(p):
    d = cranium(p)
    # The occiput bulges at the back.
    d = smin(d, ellipsoid(p, (0, 0.078, 0.012), (0.058, 0.04, 0.05)), 0.035)
    d = smin(d, ellipsoid(p, (0, -0.03, -0.048), (0.056, 0.066, 0.062)), 0.03)  # lower face
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.046, -0.058, -0.006), (0.022, 0.022, 0.016))), 0.02)
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.05, -0.005, -0.068), (0.02, 0.036, 0.03))), 0.025)
    d = smin(d, ellipsoid(p, (0, -0.066, -0.095), (0.02, 0.015, 0.017)), 0.02)   # chin
    d = smin(d, ellipsoid(p, (0, -0.081, 0.031), (0.054, 0.013, 0.013)), 0.016)   # brow ridge
    d = eye_region(p, d)
    d = nose(p, d)
    # Sagging cheeks leave the fold from nose to mouth corner: the fat of
    # the cheek hangs over it in a soft ridge.
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.034, -0.074, -0.045), (0.02, 0.014, 0.022))), 0.01)
    d = smin(d, mirrored(p, lambda q: capsule(q, (0.027, -0.087, -0.033), (0.037, -0.079, -0.064),
                                              0.006, 0.0072)), 0.008)
    d = smin(d, ellipsoid(p, (0, -0.084, -0.058), (0.024, 0.009, 0.008)), 0.008)  # upper lip
    d = smin(d, ellipsoid(p, (0, -0.081, -0.07), (0.02, 0.009, 0.006)), 0.006)    # lower lip
    d = mouth_and_chin(p, d)
    d = smin(d, capsule(p, (0, 0.012, -0.05), (0, 0.022, -0.24), 0.052, 0.058), 0.03)  # neck
    d = neck_sag(p, d)
    # Hollow temples and sunken cheeks below the cheekbones.
    d = smax(d, -mirrored(p, lambda q: ellipsoid(q, (0.084, -0.045, 0.02), (0.008, 0.02, 0.016))), 0.03)
    d = smax(d, -mirrored(p, lambda q: ellipsoid(q, (0.062, -0.05, -0.04), (0.014, 0.02, 0.016))), 0.012)
    # Cheekbones with the arch running back to the ear, and heavy jowls
    # hanging over the jaw line.
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.051, -0.066, -0.015), (0.019, 0.012, 0.0095))), 0.009)
    # The bone shows at the outer cheek, and below the lower lid the cheek's
    # fat has slipped into a soft pad of its own.
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.059, -0.056, -0.011), (0.013, 0.012, 0.0085))), 0.008)
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.04, -0.0785, -0.0225), (0.013, 0.0062, 0.006))), 0.006)
    d = smin(d, mirrored(p, lambda q: capsule(q, (0.055, -0.055, -0.016), (0.072, -0.005, -0.012),
                                              0.0055, 0.0045)), 0.012)
    d = smin(d, mirrored(p, lambda q: capsule(q, (0.031, -0.064, -0.096), (0.056, -0.034, -0.09), 0.0115, 0.0135)),
             0.02)
    # The mound the ears grow from; the ears themselves stand off the head.
    d = smin(d, mirrored(p, lambda q: ellipsoid(q, (0.072, 0.004, -0.006), (0.008, 0.012, 0.018))), 0.008)
    return d


EAR_TILT = math.radians(14)  # the top leans back
EAR_FLARE = math.radians(24)  # the back edge stands off the head


def ear_frame(side):
    """Root point and axes of one ear: u runs back along it, v up, w out of
    its front face, which turns a little forward."""
    root = np.array((side * 0.075, 0.004, -0.004))
    w = np.array((side * math.cos(EAR_FLARE), -math.sin(EAR_FLARE), 0.0))
    back = np.array((side * math.sin(EAR_FLARE), math.cos(EAR_FLARE), 0.0))
    up = np.array((0.0, 0.0, 1.0))
    u = back * math.cos(EAR_TILT) - up * math.sin(EAR_TILT)
    v = back * math.sin(EAR_TILT) + up * math.cos(EAR_TILT)
    return root, np.stack([u, v, w])


def ring_distance(u, v, centre, a, b):
    """Distance in the ear's plane from the ellipse of half-axes a, b."""
    qu, qv = (u - centre[0]) / a, (v - centre[1]) / b
    k0 = np.hypot(qu, qv)
    k1 = np.hypot(qu / a, qv / b)
    return k0 * (k0 - 1.0) / np.maximum(k1, 1e-9), np.arctan2(qv, qu)


def ear_field(p, side):
    """An old man's ear, large and fleshy: a plate with the rim of the helix
    rolled forward round its top and back, the hollow of the bowl and the
    groove inside the rim pressed in, a heavy lobe and the small tragus."""
    root, axes = ear_frame(side)
    local = (p - root) @ axes.T
    u, v, w = local[:, 0], local[:, 1], local[:, 2]
    centre = (0.014, 0.004)
    plate = ellipsoid(local, (centre[0], centre[1], 0.002), (0.0175, 0.031, 0.006))
    rim, angle = ring_distance(u, v, centre, 0.0165, 0.03)
    # The helix starts over the bowl at the front, runs up, over and down the
    # back and fades into the lobe.
    along = smoothstep(-1.9, -1.1, angle) * (1 - smoothstep(2.3, 2.8, angle))
    tube = np.hypot(rim, w - 0.0062) - (0.0012 + 0.0031 * along)
    d = smin(plate, tube, 0.002)
    lobe = ellipsoid(local, (0.0135, -0.029, 0.002), (0.0095, 0.0115, 0.0048))
    d = smin(d, lobe, 0.006)
    # The groove inside the rim, and the deep bowl in front of the ear hole.
    groove_ = np.hypot(rim + 0.0047, w - 0.0095) - 0.003
    d = smax(d, -np.where(along > 0.3, groove_, 1.0), 0.0015)
    d = smax(d, -ellipsoid(local, (0.0085, -0.005, 0.0075), (0.0085, 0.012, 0.009)), 0.0025)
    tragus = ellipsoid(local, (-0.0015, -0.009, 0.005), (0.0032, 0.0045, 0.003))
    d = smin(d, tragus, 0.002)
    # The root where the ear joins the side of the head.
    d = smin(d, ellipsoid(local, (0.005, -0.004, -0.004), (0.007, 0.02, 0.006)), 0.004)
    return d


def ears_field(p):
    return np.minimum(ear_field(p, -1.0), ear_field(p, 1.0))


def skin_field(p):
    """All the skin hair must stay out of: the head and the ears."""
    return np.minimum(head_field(p), ears_field(p))


def ears(scene):
    meshes = []
    for side in (-1.0, 1.0):
        root, axes = ear_frame(side)
        origin = root + axes.T @ np.array((0.011, -0.004, -0.0028))
        meshes.append(field_mesh(scene, "Ear", lambda p, s=side: ear_field(p, s), origin, 6))
    return meshes


def surface(field, origin, directions, far=0.35):
    """Marches inward from far along each direction and returns the first
    point on the surface, which is the one a viewer outside would see."""
    origin = np.asarray(origin)
    t = np.full(len(directions), far)
    outside = t.copy()
    for _ in range(160):
        d = field(origin + directions * t[:, None])
        outside = np.where(d > 0, t, outside)
        # Never step once inside; a floor on the step keeps the march moving.
        t = np.maximum(t - np.where(d > 0, np.clip(d, 0.0003, 0.02), 0.0) * 0.8, 0.0)
    # Bisect between the first point inside and the last one outside.
    low, high = t, outside
    for _ in range(16):
        mid = (low + high) / 2
        inside = field(origin + directions * mid[:, None]) < 0
        low = np.where(inside, mid, low)
        high = np.where(inside, high, mid)
    return origin + directions * ((low + high) / 2)[:, None]


def gradient(field, p, h=0.0005):
    g = np.zeros_like(p)
    for axis in range(3):
        e = np.zeros(3)
        e[axis] = h
        g[:, axis] = field(p + e) - field(p - e)
    return g / np.maximum(np.linalg.norm(g, axis=1)[:, None], 1e-9)


def field_mesh(scene, name, field, origin, subdivisions):
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdivisions, radius=1.0)
    directions = np.array([v.co[:] for v in bm.verts])
    directions /= np.linalg.norm(directions, axis=1)[:, None]
    points = surface(field, origin, directions)
    for v, point in zip(bm.verts, points):
        v.co = point
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    obj = bpy.data.objects.new(name, mesh)
    scene.collection.objects.link(obj)
    sub = obj.modifiers.new("Smooth", "SUBSURF")
    # Only the render subdivides: the scene is never shown, and subdividing
    # for the viewport too costs gigabytes while the scene is built.
    sub.levels = 0
    sub.render_levels = 2
    return obj


# --- hair --------------------------------------------------------------------

def strand_object(scene, name, strands, radius, material, tips=None):
    """Hair as Curves objects whose geometry nodes read a hidden mesh of
    edge chains; that is the route Cycles in this Blender renders. With
    tips (0 to 1), that last part of every strand is bleached lighter, the
    way old hair fades towards its ends."""
    if not tips:
        return strand_curves(scene, name, strands, radius, radius * 0.25, material)
    split = int(round(strands.shape[1] * (1 - tips)))
    thinned = radius * (1 - 0.75 * split / (strands.shape[1] - 1))
    strand_curves(scene, name, strands[:, :split + 1], radius, thinned, material)
    return strand_curves(scene, name + " tips", strands[:, split:], thinned, radius * 0.25, bleached(material))


def bleached(material):
    """A copy of a hair material with half the pigment."""
    lighter = material.copy()
    lighter.name = material.name + " tips"
    for node in lighter.node_tree.nodes:
        if node.bl_idname == "ShaderNodeBsdfHairPrincipled":
            node.inputs["Melanin"].default_value *= 0.5
    return lighter


def strand_curves(scene, name, strands, root_radius, tip_radius, material):
    bm = bmesh.new()
    for points in strands:
        verts = [bm.verts.new(p) for p in points]
        for a, b in zip(verts, verts[1:]):
            bm.edges.new((a, b))
    mesh = bpy.data.meshes.new(name + " guides")
    bm.to_mesh(mesh)
    bm.free()
    guides = bpy.data.objects.new(name + " guides", mesh)
    scene.collection.objects.link(guides)
    guides.hide_render = True

    curves = bpy.data.objects.new(name, bpy.data.hair_curves.new(name))
    scene.collection.objects.link(curves)
    tree = bpy.data.node_groups.new(name + " strands", "GeometryNodeTree")
    tree.inputs.new("NodeSocketGeometry", "Geometry")
    tree.outputs.new("NodeSocketGeometry", "Geometry")
    info = tree.nodes.new("GeometryNodeObjectInfo")
    info.inputs["Object"].default_value = guides
    to_curve = tree.nodes.new("GeometryNodeMeshToCurve")
    # Strands taper from root to tip.
    along = tree.nodes.new("GeometryNodeSplineParameter")
    taper = tree.nodes.new("ShaderNodeMath")
    taper.operation = "MULTIPLY_ADD"
    taper.inputs[1].default_value = tip_radius - root_radius
    taper.inputs[2].default_value = root_radius
    set_radius = tree.nodes.new("GeometryNodeSetCurveRadius")
    set_material = tree.nodes.new("GeometryNodeSetMaterial")
    set_material.inputs["Material"].default_value = material
    output = tree.nodes.new("NodeGroupOutput")
    links = tree.links
    links.new(info.outputs["Geometry"], to_curve.inputs["Mesh"])
    links.new(along.outputs["Factor"], taper.inputs[0])
    links.new(to_curve.outputs["Curve"], set_radius.inputs["Curve"])
    links.new(taper.outputs[0], set_radius.inputs["Radius"])
    links.new(set_radius.outputs["Curve"], set_material.inputs["Geometry"])
    links.new(set_material.outputs["Geometry"], output.inputs["Geometry"])
    curves.modifiers.new("Strands", "NODES").node_group = tree
    return curves


def grow(roots, directions, lengths, segments, bend, lift, rng, stiffness=0.85, jitter=0.06):
    """Grows strands from roots; bend(points, dirs, t) steers them, and lift
    keeps every point at least that far above the skin."""
    n = len(roots)
    points = [roots.copy()]
    dirs = directions / np.linalg.norm(directions, axis=1)[:, None]
    step = (lengths / segments)[:, None]
    current = roots.copy()
    for s in range(segments):
        t = (s + 1) / segments
        dirs = stiffness * dirs + (1 - stiffness) * bend(current, dirs, t)
        dirs += rng.normal(0, jitter, (n, 3))
        dirs /= np.linalg.norm(dirs, axis=1)[:, None]
        current = current + dirs * step
        # Keep off the skin: push out along the field's gradient.
        depth = skin_field(current)
        under = depth < lift
        if under.any():
            normal = gradient(skin_field, current[under])
            current[under] += normal * (lift - depth[under])[:, None]
        points.append(current.copy())
    return np.stack(points, axis=1)


def clumped(guides, per_guide, spread, rng, tightness=0.6, lift=0.0009, strays=0.0, stray_reach=0.006):
    """Real hair lies in locks: each guide strand gets followers rooted
    round it that draw together towards the tip, with a little stray. A
    fraction strays of them wander off their lock altogether, up to
    stray_reach at the tip."""
    g, segments = guides.shape[0], guides.shape[1]
    t = np.linspace(0, 1, segments)[None, :, None]
    strands = np.repeat(guides, per_guide, axis=0)
    offsets = rng.normal(0, spread, (g * per_guide, 1, 3))
    stray = rng.normal(0, spread * 0.12, (g * per_guide, segments, 3)) * t
    strands = strands + offsets * (1 - tightness * t) + stray
    wander = (rng.uniform(0, 1, g * per_guide) < strays)[:, None, None]
    strands = strands + wander * rng.normal(0, stray_reach, (g * per_guide, 1, 3)) * t ** 1.5
    # Some followers stop short, so a lock thins towards its end.
    shorten = rng.uniform(0.6, 1.0, g * per_guide)[:, None, None]
    root = strands[:, :1]
    strands = root + (strands - root) * shorten
    flat = strands.reshape(-1, 3)
    depth = skin_field(flat)
    under = depth < lift
    if under.any():
        flat[under] += gradient(skin_field, flat[under]) * (lift - depth[under])[:, None]
    return flat.reshape(strands.shape)


def roots_on_skin(sample_dirs):
    return surface(skin_field, (0, 0, 0), sample_dirs)


def nearest_lock(places, locks, rng):
    """Which of locks patches, scattered over the span of places, each
    place falls in: neighbouring hairs share a lock."""
    low, high = places.min(axis=0), places.max(axis=0)
    centres = rng.uniform(low, high, (locks, places.shape[1]))
    return np.argmin(((places[:, None, :] - centres[None]) ** 2).sum(axis=2), axis=1)


def moustache(rng, count):
    """The guide hairs of a full old moustache, parted under the nose and
    combed out over the mouth corners, drooping with their weight. They
    grow in coarse locks that each lean their own way, with gaps between."""
    u = rng.uniform(-1, 1, count)
    # The parting under the nose is bare.
    u = np.sign(u) * (0.07 + 0.93 * np.abs(u))
    v = rng.uniform(0, 1, count) ** 0.8
    side = np.sign(u)
    targets = np.stack([u * 0.03, np.full(count, -0.1), -0.043 - v * 0.013 + np.abs(u) * 0.004], axis=1)
    dirs = targets / np.linalg.norm(targets, axis=1)[:, None]
    roots = roots_on_skin(dirs)
    start = np.stack([side * (0.35 + np.abs(u)), np.full(count, -0.45), np.full(count, -1.0)], axis=1)
    lengths = rng.uniform(0.03, 0.052, count) * (1 + 0.45 * np.abs(u))
    lock = nearest_lock(np.stack([u, v * 0.6], axis=1), 70, rng)
    lean = rng.normal(0, 0.22, (70, 3))[lock]
    # A lock may lean up, down or forward, but never across the parting.
    lean[:, 0] = side * np.abs(lean[:, 0])
    droop = rng.uniform(0.4, 0.85, 70)[lock]

    def bend(p, d, t):
        # Sweep out over the mouth corners and droop with the weight of the hair.
        base = np.stack([side * (0.85 + 0.2 * t), np.full(len(p), -0.15), -0.5 - 1.3 * droop * t], axis=1)
        return base + lean

    return grow(roots, start + 0.5 * lean, lengths, 10, bend, 0.0012, rng, stiffness=0.8, jitter=0.045)


def brows(rng, count):
    side = rng.choice([-1.0, 1.0], count)
    along = rng.uniform(0, 1, count)
    x = side * (0.012 + 0.042 * along)
    z = 0.025 + 0.008 * np.sin(along * math.pi) + rng.normal(0, 0.0025, count)
    targets = np.stack([x, np.full(count, -0.1), z], axis=1)
    roots = roots_on_skin(targets / np.linalg.norm(targets, axis=1)[:, None])
    start = np.stack([side * 0.8, np.full(count, -0.6), np.full(count, 0.5)], axis=1)
    # Old brows grow bushy: many long wiry hairs stand out of the row.
    wild = rng.uniform(0, 1, count) < 0.22
    lengths = np.where(wild, rng.uniform(0.02, 0.035, count), rng.uniform(0.01, 0.018, count))

    def bend(p, d, t):
        return np.stack([side * 1.0, np.full(len(p), -0.3), np.full(len(p), -0.1)], axis=1)

    return grow(roots, start, lengths, 6, bend, 0.0008, rng, stiffness=0.75)


def whiskers(rng, count):
    """Mutton-chop whiskers down the cheeks from the ears, meeting the
    moustache at the corners of the mouth."""
    dirs = rng.normal(0, 1, (count * 11, 3))
    dirs /= np.linalg.norm(dirs, axis=1)[:, None]
    x, y, z = dirs[:, 0], dirs[:, 1], dirs[:, 2]
    ax = np.abs(x)
    keep = (ax > 0.42) & (y < 0.05) & (y > -0.85) & (z < 0.05) & (z > -0.8)
    keep &= z < -0.1 + 0.5 * (ax - 0.42)  # clear of the cheekbones
    keep &= ~((ax < 0.62) & (z > -0.45))  # and of the cheeks beside the nose
    keep &= ~((y > -0.42) & (z > -0.44))  # and of the ears: they grow from below the lobe
    roots = roots_on_skin(dirs[keep])
    # The sideburns stop short of the ear, which stays bare.
    roots = roots[roots[:, 1] < -0.024][:count]
    n = len(roots)
    normals = gradient(skin_field, roots)
    side = np.sign(roots[:, 0])
    down = np.stack([side * 0.25, np.full(n, -0.35), np.full(n, -1.0)], axis=1)
    lengths = rng.uniform(0.014, 0.03, n)
    lock = nearest_lock(roots, 110, rng)
    lean = rng.normal(0, 0.25, (110, 3))[lock]
    # Towards the front they sweep forward into the ends of the moustache.
    forward = smoothstep(-0.035, -0.07, roots[:, 1])[:, None]
    towards = np.stack([side * 0.042, np.full(n, -0.088), np.full(n, -0.078)], axis=1) - roots
    towards /= np.maximum(np.linalg.norm(towards, axis=1)[:, None], 1e-6)

    def bend(p, d, t):
        down_ = np.stack([side * 0.15, np.full(len(p), -0.3), np.full(len(p), -1.0)], axis=1)
        return (1 - forward) * down_ + forward * (towards * 1.2 + down_ * 0.5) + lean

    # Coarse old hair kinks: the locks stand apart instead of lying in a sheet.
    return grow(roots, down + normals * 0.15, lengths, 8, bend, 0.001, rng, stiffness=0.75, jitter=0.06)


def stubble(rng, count):
    """A few days' grey stubble on the shaved chin and under the lower lip,
    so the skin there does not shine like a smooth knob."""
    dirs = rng.normal(0, 1, (count * 30, 3))
    dirs /= np.linalg.norm(dirs, axis=1)[:, None]
    x, y, z = dirs[:, 0], dirs[:, 1], dirs[:, 2]
    dirs = dirs[(np.abs(x) < 0.5) & (y < -0.3) & (z < -0.6) & (z > -0.97)][:count]
    roots = roots_on_skin(dirs)
    normals = gradient(skin_field, roots)
    n = len(roots)
    lengths = rng.uniform(0.0015, 0.004, n)

    def bend(p, d, t):
        return np.array([0.0, -0.2, -1.0])

    return grow(roots, normals + rng.normal(0, 0.4, (n, 3)), lengths, 3, bend, 0.0003, rng,
                stiffness=0.7, jitter=0.2)


def scalp_roots(rng, count, keep):
    """Roots spread evenly over the scalp where keep(points) allows."""
    dirs = rng.normal(0, 1, (count * 6, 3))
    dirs[:, 2] = np.abs(dirs[:, 2]) * 1.2 - 0.35
    dirs /= np.linalg.norm(dirs, axis=1)[:, None]
    roots = roots_on_skin(dirs)
    return roots[keep(roots)][:count]


def blobs(p, scale, seed):
    """Smooth pseudo-noise in -1..1 over space, a few crossed waves."""
    x, y, z = p[:, 0] * scale, p[:, 1] * scale, p[:, 2] * scale
    return (np.sin(x * 1.3 + y * 0.7 + seed) * np.sin(y * 1.1 - z * 0.9 + 2 * seed)
            + 0.6 * np.sin(z * 1.7 + x * 0.5 - seed) * np.sin(x * 0.8 - y * 1.9 + 0.5 * seed)) / 1.6


def hair_density(p):
    """How thickly an old man's hair still grows, 0 to 1: a hairline receding
    at the temples, the sides and back down to the nape, none on the ears.
    Every edge thins out over a couple of centimetres, so the hair fades into
    the skin instead of sitting on it like a cap, and it grows in patches."""
    x, y, z = np.abs(p[:, 0]), p[:, 1], p[:, 2]
    wobble = 0.006 * blobs(p, 180, 1.0) + 0.003 * blobs(p, 520, 2.0)
    hairline = (0.094 - 0.05 * smoothstep(0.03, 0.07, x)
                + 0.012 * smoothstep(0.01, 0.04, x) * (1 - smoothstep(0.05, 0.07, x)))
    front = smoothstep(0.0, 0.028, np.maximum(y + 0.03, z - hairline) + wobble)
    temple = smoothstep(0.0, 0.022, np.maximum.reduce([y + 0.6 * (z - 0.02), 0.05 - x, z - 0.04]) + wobble)
    ear = smoothstep(0.0, 0.008, np.maximum.reduce([0.06 - x, -0.02 - y, y - 0.045, z - 0.042, -0.045 - z]))
    nape = smoothstep(0.0, 0.02, z + 0.045 - 0.3 * np.clip(-y, 0, None) + wobble)
    patches = 0.6 + 0.4 * blobs(p, 90, 3.0)
    return front * temple * ear * nape * patches * (y > -0.09)


def on_top(p):
    return smoothstep(0.07, 0.1, p[:, 2]) * smoothstep(0.04, 0.0, np.abs(p[:, 0]) - 0.02)


def combed(roots, tangent_to, rng):
    """The start direction of a hair combed the way tangent_to points,
    flat along the scalp with a little rise off it."""
    normals = gradient(skin_field, roots)
    tangent = tangent_to - normals * np.sum(tangent_to * normals, axis=1)[:, None]
    tangent /= np.maximum(np.linalg.norm(tangent, axis=1)[:, None], 1e-9)
    return tangent + normals * rng.uniform(0.05, 0.35, (len(roots), 1))


def scalp(rng, count):
    """Short grey hair at the sides and back, brushed back and down over
    the ears' tops and lying in a shallow, fuzzy layer."""
    roots = scalp_roots(rng, count, lambda q: rng.uniform(0, 1, len(q)) < hair_density(q) * (1 - on_top(q)))
    n = len(roots)
    back = np.stack([roots[:, 0] * 2.5, np.full(n, 1.0), np.full(n, -0.55)], axis=1)
    # Where it thins it is also shorter: the fringe of a hairline is down.
    lengths = rng.uniform(0.016, 0.034, n) * (0.35 + 0.65 * np.sqrt(hair_density(roots)))

    def bend(p, d, t):
        nrm = gradient(skin_field, p)
        flat = d - nrm * np.sum(d * nrm, axis=1)[:, None]
        return flat + np.array([0, 0.35, -0.5])

    layers = []
    # The outer layer stands a little off the scalp, a soft fringe at the
    # outline for the rim light to catch.
    for lift, part in zip((0.0008, 0.002, 0.0045), np.array_split(np.arange(n), 3)):
        layers.append(grow(roots[part], combed(roots[part], back[part], rng), lengths[part], 6, bend,
                           lift, rng, stiffness=0.72, jitter=0.06))
    return np.concatenate(layers)


def thin_top(rng, count):
    """The thinning hair over the crown, longer and combed straight back,
    so the scalp shows between the strands."""
    roots = scalp_roots(rng, count, lambda q: rng.uniform(0, 1, len(q)) < hair_density(q) * on_top(q) * 0.9)
    n = len(roots)
    back = np.stack([roots[:, 0] * 0.8, np.full(n, 1.0), np.full(n, 0.1)], axis=1)
    lengths = rng.uniform(0.035, 0.065, n)

    def bend(p, d, t):
        nrm = gradient(skin_field, p)
        flat = d - nrm * np.sum(d * nrm, axis=1)[:, None]
        return flat + np.array([0, 0.25, -0.25]) * t

    return grow(roots, combed(roots, back, rng), lengths, 9, bend, 0.0014, rng, stiffness=0.82, jitter=0.03)


def crown_wisps(rng, count):
    """The last fine hairs of a bald crown: sparse, long and wayward, lifting
    off the scalp so they catch the light against the backdrop."""
    dirs = rng.normal(0, 1, (count * 6, 3))
    dirs /= np.linalg.norm(dirs, axis=1)[:, None]
    dirs = dirs[(dirs[:, 2] > 0.5) & (dirs[:, 1] > -0.45)][:count]
    roots = roots_on_skin(dirs)
    normals = gradient(skin_field, roots)
    n = len(roots)
    lengths = rng.uniform(0.015, 0.045, n)
    lean = rng.normal(0, 0.5, (n, 3))

    def bend(p, d, t):
        return np.array([0.0, 0.6, 0.2]) + lean

    return grow(roots, normals * 0.6 + lean * 0.5, lengths, 8, bend, 0.0008, rng, stiffness=0.8, jitter=0.12)


# --- materials -----------------------------------------------------------------

def skin_material():
    material, nodes, links, bsdf = studio.node_material("Aged skin")
    coords = nodes.new("ShaderNodeTexCoord")
    blotch = nodes.new("ShaderNodeTexNoise")
    blotch.inputs["Scale"].default_value = 22.0
    blotch.inputs["Detail"].default_value = 6.0
    links.new(coords.outputs["Object"], blotch.inputs["Vector"])
    tone = nodes.new("ShaderNodeValToRGB")
    # Kept gentle: a strong mottle reads as weathered stone, not skin.
    tone.color_ramp.elements[0].color = (0.5, 0.3, 0.23, 1)
    tone.color_ramp.elements[0].position = 0.3
    tone.color_ramp.elements[1].color = (0.66, 0.47, 0.37, 1)
    tone.color_ramp.elements[1].position = 0.7
    links.new(blotch.outputs["Fac"], tone.inputs["Fac"])
    # Age spots: sparse darker patches over the mottled tone.
    spots = nodes.new("ShaderNodeTexVoronoi")
    spots.inputs["Scale"].default_value = 32.0
    spots.inputs["Randomness"].default_value = 1.0
    links.new(coords.outputs["Object"], spots.inputs["Vector"])
    spot_mask = map_range(nodes, links, spots.outputs["Distance"], 0.12, 0.3)
    spotted = nodes.new("ShaderNodeMixRGB")
    spotted.blend_type = "MULTIPLY"
    spotted.inputs["Color2"].default_value = (0.36, 0.24, 0.18, 1)
    invert = nodes.new("ShaderNodeMath")
    invert.operation = "SUBTRACT"
    invert.inputs[0].default_value = 1.0
    links.new(spot_mask, invert.inputs[1])
    # Only some cells carry a spot, of varying darkness.
    cell = nodes.new("ShaderNodeSeparateColor")
    links.new(spots.outputs["Color"], cell.inputs["Color"])
    chosen = map_range(nodes, links, cell.outputs["Red"], 0.5, 1.0)
    links.new(math_node(nodes, links, "MULTIPLY", invert.outputs[0], chosen),
              spotted.inputs["Fac"])
    links.new(tone.outputs["Color"], spotted.inputs["Color1"])
    # Broken veins and a weathered flush over nose and cheeks, which the
    # plate, blind to red, records darker.
    flush = nodes.new("ShaderNodeTexNoise")
    flush.inputs["Scale"].default_value = 25.0
    flush.inputs["Detail"].default_value = 10.0
    flush.inputs["Roughness"].default_value = 0.65
    links.new(coords.outputs["Object"], flush.inputs["Vector"])
    flush_mask = map_range(nodes, links, flush.outputs["Fac"], 0.5, 0.72, 0.0, 0.45)
    flushed = nodes.new("ShaderNodeMixRGB")
    flushed.inputs["Color2"].default_value = (0.5, 0.16, 0.13, 1)
    links.new(flush_mask, flushed.inputs["Fac"])
    links.new(spotted.outputs["Color"], flushed.inputs["Color1"])
    # Blotches a centimetre across, the uneven tone of weathered old skin.
    mottle = nodes.new("ShaderNodeTexNoise")
    mottle.inputs["Scale"].default_value = 60.0
    mottle.inputs["Detail"].default_value = 4.0
    links.new(coords.outputs["Object"], mottle.inputs["Vector"])
    mottle_mask = map_range(nodes, links, mottle.outputs["Fac"], 0.42, 0.66)
    mottled = nodes.new("ShaderNodeMixRGB")
    mottled.blend_type = "MULTIPLY"
    mottled.inputs["Color2"].default_value = (0.78, 0.7, 0.68, 1)
    links.new(mottle_mask, mottled.inputs["Fac"])
    links.new(flushed.outputs["Color"], mottled.inputs["Color1"])
    # The sun-browned spots of an old bald head: a few larger, soft-edged
    # ones over the crown and temples, darker on the plate than the skin.
    crown_spots = nodes.new("ShaderNodeTexVoronoi")
    crown_spots.inputs["Scale"].default_value = 17.0
    links.new(coords.outputs["Object"], crown_spots.inputs["Vector"])
    crown_edge = map_range(nodes, links, crown_spots.outputs["Distance"], 0.22, 0.1)
    crown_cell = nodes.new("ShaderNodeSeparateColor")
    links.new(crown_spots.outputs["Color"], crown_cell.inputs["Color"])
    crown_pick = map_range(nodes, links, crown_cell.outputs["Green"], 0.55, 0.8)
    height = nodes.new("ShaderNodeSeparateXYZ")
    links.new(coords.outputs["Object"], height.inputs[0])
    up_top = map_range(nodes, links, height.outputs["Z"], 0.035, 0.07)
    crown_fac = math_node(nodes, links, "MULTIPLY", crown_edge, crown_pick)
    crown_fac = math_node(nodes, links, "MULTIPLY", crown_fac, up_top)
    crown_fac = math_node(nodes, links, "MULTIPLY", crown_fac, 0.8)
    browned = nodes.new("ShaderNodeMixRGB")
    browned.blend_type = "MULTIPLY"
    browned.inputs["Color2"].default_value = (0.55, 0.4, 0.32, 1)
    links.new(crown_fac, browned.inputs["Fac"])
    links.new(mottled.outputs["Color"], browned.inputs["Color1"])
    links.new(lip_tone(nodes, links, coords.outputs["Object"], browned.outputs["Color"]), bsdf.inputs["Base Color"])
    shine = map_range(nodes, links, blotch.outputs["Fac"], 0.0, 1.0, 0.32, 0.52)
    # A bald crown is smooth and a little greasy: it takes a soft sheen
    # from the key that the rest of the face does not.
    crown_gloss = map_range(nodes, links, height.outputs["Z"], 0.05, 0.09, 1.0, 0.6)
    links.new(math_node(nodes, links, "MULTIPLY", shine, crown_gloss),
              bsdf.inputs["Roughness"])
    # Light spreads a few millimetres in skin, not a centimetre: more
    # makes wax of it and blurs away the creases.
    bsdf.inputs["Subsurface"].default_value = 0.035
    bsdf.inputs["Subsurface Radius"].default_value = (0.12, 0.05, 0.03)
    bsdf.inputs["Subsurface Color"].default_value = (0.8, 0.35, 0.25, 1)
    bsdf.inputs["Specular"].default_value = 0.5
    # Pores, fine creases, and the deep horizontal lines of an old forehead.
    pores = nodes.new("ShaderNodeTexVoronoi")
    # Coarse enough to survive the shrinking to the final size.
    pores.inputs["Scale"].default_value = 520.0
    links.new(coords.outputs["Object"], pores.inputs["Vector"])
    creases = nodes.new("ShaderNodeTexNoise")
    creases.inputs["Scale"].default_value = 140.0
    creases.inputs["Detail"].default_value = 8.0
    links.new(coords.outputs["Object"], creases.inputs["Vector"])
    wrinkles = nodes.new("ShaderNodeTexWave")
    wrinkles.bands_direction = "Z"
    wrinkles.inputs["Scale"].default_value = 55.0
    wrinkles.inputs["Distortion"].default_value = 7.0
    wrinkles.inputs["Detail Scale"].default_value = 2.0
    links.new(coords.outputs["Object"], wrinkles.inputs["Vector"])
    # Forehead mask from object height.
    xyz = nodes.new("ShaderNodeSeparateXYZ")
    links.new(coords.outputs["Object"], xyz.inputs[0])
    mask = map_range(nodes, links, xyz.outputs["Z"], 0.035, 0.075)
    # Only the brow carries them: fade out over the crown and round the sides.
    crown = map_range(nodes, links, xyz.outputs["Z"], 0.1, 0.075)
    front = map_range(nodes, links, xyz.outputs["Y"], -0.04, -0.07)
    band = nodes.new("ShaderNodeMath")
    band.operation = "MULTIPLY"
    links.new(mask, band.inputs[0])
    links.new(crown, band.inputs[1])
    band_front = nodes.new("ShaderNodeMath")
    band_front.operation = "MULTIPLY"
    links.new(band.outputs[0], band_front.inputs[0])
    links.new(front, band_front.inputs[1])
    forehead = nodes.new("ShaderNodeMath")
    forehead.operation = "MULTIPLY"
    links.new(wrinkles.outputs["Fac"], forehead.inputs[0])
    links.new(band_front.outputs[0], forehead.inputs[1])
    bump_wr = nodes.new("ShaderNodeBump")
    bump_wr.inputs["Strength"].default_value = 0.8
    bump_wr.inputs["Distance"].default_value = 0.0008
    links.new(forehead.outputs[0], bump_wr.inputs["Height"])
    bump_cr = nodes.new("ShaderNodeBump")
    bump_cr.inputs["Strength"].default_value = 0.4
    bump_cr.inputs["Distance"].default_value = 0.0003
    links.new(creases.outputs["Fac"], bump_cr.inputs["Height"])
    links.new(bump_wr.outputs["Normal"], bump_cr.inputs["Normal"])
    bump_po = nodes.new("ShaderNodeBump")
    # Pores are all but lost at the print's size; deeper ones read as knit.
    bump_po.inputs["Strength"].default_value = 0.2
    bump_po.inputs["Distance"].default_value = 0.0003
    links.new(pores.outputs["Distance"], bump_po.inputs["Height"])
    links.new(bump_cr.outputs["Normal"], bump_po.inputs["Normal"])
    # Crepey old skin: a network of fine creases, lines where a noise
    # crosses its middle, pressed in as grooves at two sizes.
    normal = bump_po.outputs["Normal"]
    for scale, width, strength in ((70.0, 0.03, 0.4), (170.0, 0.035, 0.2)):
        crepe = nodes.new("ShaderNodeTexNoise")
        crepe.inputs["Scale"].default_value = scale
        crepe.inputs["Detail"].default_value = 3.0
        links.new(coords.outputs["Object"], crepe.inputs["Vector"])
        bump = nodes.new("ShaderNodeBump")
        bump.invert = True
        bump.inputs["Strength"].default_value = strength
        bump.inputs["Distance"].default_value = 0.0005
        links.new(groove(nodes, links, crepe.outputs["Fac"], 0.5, width), bump.inputs["Height"])
        links.new(normal, bump.inputs["Normal"])
        normal = bump.outputs["Normal"]
    links.new(normal, bsdf.inputs["Normal"])
    return material


def lip_tone(nodes, links, position, colour):
    """The lower lip is red, and the plate, blind to red, prints it darker
    than the skin round it; it fades out over the lip's edge."""
    offset = nodes.new("ShaderNodeVectorMath")
    offset.operation = "SUBTRACT"
    offset.inputs[1].default_value = LOWER_LIP[0]
    links.new(position, offset.inputs[0])
    scaled = nodes.new("ShaderNodeVectorMath")
    scaled.operation = "DIVIDE"
    scaled.inputs[1].default_value = LOWER_LIP[1]
    links.new(offset.outputs["Vector"], scaled.inputs[0])
    reach = nodes.new("ShaderNodeVectorMath")
    reach.operation = "LENGTH"
    links.new(scaled.outputs["Vector"], reach.inputs[0])
    inside = map_range(nodes, links, reach.outputs["Value"], 1.0, 0.55, interpolation="SMOOTHSTEP")
    red = nodes.new("ShaderNodeMixRGB")
    red.blend_type = "MULTIPLY"
    red.inputs["Color2"].default_value = (0.62, 0.3, 0.3, 1)
    links.new(inside, red.inputs["Fac"])
    links.new(colour, red.inputs["Color1"])
    return red.outputs["Color"]


def eye_material():
    material, nodes, links, bsdf = studio.node_material("Eye")
    coords = nodes.new("ShaderNodeTexCoord")
    xyz = nodes.new("ShaderNodeSeparateXYZ")
    links.new(coords.outputs["Object"], xyz.inputs[0])
    # Distance from the eye's forward axis (-Y) picks pupil, iris, sclera.
    radial = nodes.new("ShaderNodeVectorMath")
    radial.operation = "LENGTH"
    combine = nodes.new("ShaderNodeCombineXYZ")
    links.new(xyz.outputs["X"], combine.inputs["X"])
    links.new(xyz.outputs["Z"], combine.inputs["Z"])
    links.new(combine.outputs[0], radial.inputs[0])
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.interpolation = "EASE"
    elements = ramp.color_ramp.elements
    # Pupil, a mid-grey iris with a dark ring round it, then the white. A
    # paler iris stares out of the print like a doll's.
    for position, grey in ((0.0, 0.004), (0.2, 0.008), (0.25, 0.055), (0.42, 0.085), (0.47, 0.03),
                           (0.53, 0.2), (1.0, 0.15)):
        e = elements[0] if position == 0.0 else elements[1] if position == 0.2 else elements.new(position)
        e.position = position
        e.color = (grey, grey, grey * 0.95, 1)
    scale = nodes.new("ShaderNodeMath")
    scale.operation = "DIVIDE"
    scale.inputs[1].default_value = EYE_RADIUS
    links.new(radial.outputs["Value"], scale.inputs[0])
    links.new(scale.outputs[0], ramp.inputs["Fac"])
    links.new(ramp.outputs["Color"], bsdf.inputs["Base Color"])
    # A wet cornea: a mirror-smooth film over the eye.
    bsdf.inputs["Roughness"].default_value = 0.08
    bsdf.inputs["Specular"].default_value = 1.0
    bsdf.inputs["Clearcoat"].default_value = 1.0
    bsdf.inputs["Clearcoat Roughness"].default_value = 0.02
    return material


def hair_material(name, melanin, roughness=0.32):
    material = bpy.data.materials.new(name)
    material.use_nodes = True
    nodes = material.node_tree.nodes
    nodes.remove(nodes["Principled BSDF"])
    hair = nodes.new("ShaderNodeBsdfHairPrincipled")
    hair.parametrization = "MELANIN"
    hair.inputs["Melanin"].default_value = melanin
    hair.inputs["Melanin Redness"].default_value = 0.05
    hair.inputs["Roughness"].default_value = roughness
    hair.inputs["Random Roughness"].default_value = 0.3
    # Old hair greys unevenly: strands from near white to dark grey.
    hair.inputs["Random Color"].default_value = 0.65
    material.node_tree.links.new(hair.outputs[0], nodes["Material Output"].inputs["Surface"])
    return material


def groove(nodes, links, value, centre, width):
    """1 on a line where value == centre, falling smoothly to 0 at width."""
    offset = nodes.new("ShaderNodeMath")
    offset.operation = "SUBTRACT"
    offset.inputs[1].default_value = centre
    links.new(value, offset.inputs[0])
    distance = nodes.new("ShaderNodeMath")
    distance.operation = "ABSOLUTE"
    links.new(offset.outputs[0], distance.inputs[0])
    return map_range(nodes, links, distance.outputs[0], 0.0, width, 1.0, 0.0, interpolation="SMOOTHSTEP")


def math_node(nodes, links, operation, *values):
    node = nodes.new("ShaderNodeMath")
    node.operation = operation
    for socket, value in zip(node.inputs, values):
        if isinstance(value, float):
            socket.default_value = value
        else:
            links.new(value, socket)
    return node.outputs[0]


def wool_material():
    """Dark wool serge: a diagonal twill of fuzzy yarns, and the sewn seams
    over the shoulders and round the sleeves (the tunic sits at the origin, so
    object space is the body's own)."""
    material, nodes, links, bsdf = studio.node_material("Uniform wool")
    bsdf.inputs["Roughness"].default_value = 0.85
    bsdf.inputs["Sheen"].default_value = 1.0
    bsdf.inputs["Sheen Tint"].default_value = 0.2
    bsdf.inputs["Specular"].default_value = 0.25
    coords = nodes.new("ShaderNodeTexCoord").outputs["Object"]
    diagonal = nodes.new("ShaderNodeMapping")
    diagonal.inputs["Rotation"].default_value = (0, math.radians(40), 0)
    links.new(coords, diagonal.inputs["Vector"])
    twill = nodes.new("ShaderNodeTexWave")
    twill.bands_direction = "X"
    twill.wave_profile = "SIN"
    twill.inputs["Scale"].default_value = 230.0
    twill.inputs["Distortion"].default_value = 1.5
    twill.inputs["Detail"].default_value = 1.0
    twill.inputs["Detail Scale"].default_value = 4.0
    links.new(diagonal.outputs["Vector"], twill.inputs["Vector"])
    # The yarn crossings break each twill rib into short floats.
    crossing = nodes.new("ShaderNodeTexWave")
    crossing.bands_direction = "Z"
    crossing.inputs["Scale"].default_value = 260.0
    links.new(diagonal.outputs["Vector"], crossing.inputs["Vector"])
    fuzz = nodes.new("ShaderNodeTexNoise")
    fuzz.inputs["Scale"].default_value = 2500.0
    fuzz.inputs["Detail"].default_value = 2.0
    links.new(coords, fuzz.inputs["Vector"])
    ribs = math_node(nodes, links, "MULTIPLY_ADD", twill.outputs["Fac"], crossing.outputs["Fac"],
                     twill.outputs["Fac"])
    cloth = math_node(nodes, links, "MULTIPLY_ADD", fuzz.outputs["Fac"], 0.6, ribs)
    # Slightly lighter, worn yarn on the raised ribs.
    tone = map_range(nodes, links, cloth, 0.0, 2.0, 0.03, 0.07)
    links.new(tone, bsdf.inputs["Base Color"])

    xyz = nodes.new("ShaderNodeSeparateXYZ")
    links.new(coords, xyz.inputs[0])
    side = math_node(nodes, links, "ABSOLUTE", xyz.outputs["X"], 0.0)
    shoulder = groove(nodes, links, xyz.outputs["Y"], 0.035, 0.0025)
    shoulder = math_node(nodes, links, "MULTIPLY", shoulder,
                         groove(nodes, links, xyz.outputs["Z"], -0.23, 0.06))
    sleeve = groove(nodes, links, side, 0.19, 0.0025)
    seams = math_node(nodes, links, "MAXIMUM", shoulder, sleeve)
    folds = nodes.new("ShaderNodeTexNoise")
    folds.inputs["Scale"].default_value = 9.0
    folds.inputs["Detail"].default_value = 3.0
    links.new(coords, folds.inputs["Vector"])
    bump_w = nodes.new("ShaderNodeBump")
    bump_w.inputs["Strength"].default_value = 0.35
    bump_w.inputs["Distance"].default_value = 0.0003
    links.new(cloth, bump_w.inputs["Height"])
    bump_s = nodes.new("ShaderNodeBump")
    bump_s.invert = True
    bump_s.inputs["Strength"].default_value = 0.8
    bump_s.inputs["Distance"].default_value = 0.0015
    links.new(seams, bump_s.inputs["Height"])
    links.new(bump_w.outputs["Normal"], bump_s.inputs["Normal"])
    bump_f = nodes.new("ShaderNodeBump")
    bump_f.inputs["Strength"].default_value = 0.5
    bump_f.inputs["Distance"].default_value = 0.004
    links.new(folds.outputs["Fac"], bump_f.inputs["Height"])
    links.new(bump_s.outputs["Normal"], bump_f.inputs["Normal"])
    links.new(bump_f.outputs["Normal"], bsdf.inputs["Normal"])
    return material


def metal_material(name, colour, roughness):
    material, _, _, bsdf = studio.node_material(name)
    bsdf.inputs["Base Color"].default_value = (*colour, 1)
    bsdf.inputs["Metallic"].default_value = 1.0
    bsdf.inputs["Roughness"].default_value = roughness
    return material


# --- body ---------------------------------------------------------------------

def torso_field(p):
    d = ellipsoid(p, (0, 0.025, -0.45), (0.165, 0.11, 0.26))
    # Shoulders fall away from the base of the neck to the arms.
    d = smin(d, mirrored(p, lambda q: capsule(q, (0.03, 0.03, -0.19), (0.16, 0.035, -0.262), 0.05, 0.056)), 0.05)
    d = smin(d, mirrored(p, lambda q: capsule(q, (0.17, 0.03, -0.28), (0.19, 0.04, -0.65), 0.058, 0.056)), 0.08)
    d = smin(d, capsule(p, (0, 0.015, -0.12), (0, 0.02, -0.3), 0.062, 0.07), 0.03)  # collar
    return d - drag_folds(p)


def drag_folds(p):
    """The cloth pulls from the armpits across the chest into soft
    diagonal folds, and sags a little between the buttons."""
    x, y, z = np.abs(p[:, 0]), p[:, 1], p[:, 2]
    front = smoothstep(0.0, -0.06, y)
    across = (x - 0.15) * 0.6 - (z + 0.33) * 0.8
    near_arm = np.exp(-(((x - 0.14) / 0.05) ** 2 + ((z + 0.33) / 0.08) ** 2))
    folds = 0.0022 * np.sin(2 * np.pi * across / 0.028) * near_arm
    sag = 0.0012 * np.exp(-((x / 0.03) ** 2)) * np.sin(2 * np.pi * (z + 0.2) / 0.07 + np.pi / 2)
    return (folds + sag * smoothstep(-0.17, -0.21, z)) * front


COLLAR = (0.016, 0.066, 1.05)  # centre y, radius, widening in x


def on_collar(side, degrees, radius, z):
    """A point round the collar, measured from the front, and the outward normal there."""
    a = math.radians(degrees)
    point = Vector((side * COLLAR[2] * radius * math.sin(a), COLLAR[0] - radius * math.cos(a), z))
    normal = Vector((side * math.sin(a) / COLLAR[2], -math.cos(a), 0)).normalized()
    return point, normal


def collar_strip(scene, name, side, start, end, radius, bottom, top, steps=24):
    bm = bmesh.new()
    rows = []
    for i in range(steps + 1):
        degrees = start + (end - start) * i / steps
        rows.append([bm.verts.new(on_collar(side, degrees, radius, z)[0]) for z in (bottom, top)])
    for a, b in zip(rows, rows[1:]):
        face = (a[0], b[0], b[1], a[1]) if side > 0 else (a[1], b[1], b[0], a[0])
        bm.faces.new(face)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    obj = bpy.data.objects.new(name, mesh)
    scene.collection.objects.link(obj)
    return obj


def star(scene, side, degrees, radius, z, material, size=0.0042):
    """A five-pointed metal star, domed a little, lying on the collar."""
    bm = bmesh.new()
    rim = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = size if k % 2 == 0 else size * 0.42
        rim.append(bm.verts.new((r * math.cos(a), r * math.sin(a), 0)))
    centre = bm.verts.new((0, 0, size * 0.3))
    for a, b in zip(rim, rim[1:] + rim[:1]):
        bm.faces.new((a, b, centre))
    mesh = bpy.data.meshes.new("Star")
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new("Star", mesh)
    scene.collection.objects.link(obj)
    point, normal = on_collar(side, degrees, radius, z)
    obj.location = point
    obj.rotation_euler = normal.to_track_quat("Z", "Y").to_euler()
    obj.modifiers.new("Thickness", "SOLIDIFY").thickness = 0.0005
    studio.assign(obj, material)
    return obj


def button(spot, normal, material, radius=0.0072):
    """A domed metal button standing on a flat rim, sewn on above the cloth."""
    facing = Vector(normal).to_track_quat("Z", "Y").to_euler()
    base = Vector(spot) + Vector(normal) * 0.0025
    bpy.ops.mesh.primitive_uv_sphere_add(segments=32, ring_count=16, radius=radius, location=base,
                                         rotation=facing)
    dome = bpy.context.active_object
    dome.scale = (1, 1, 0.42)
    bpy.ops.object.shade_smooth()
    studio.assign(dome, material)
    bpy.ops.mesh.primitive_torus_add(major_radius=radius * 0.97, minor_radius=radius * 0.13,
                                     major_segments=48, minor_segments=8, location=base, rotation=facing)
    bpy.ops.object.shade_smooth()
    studio.assign(bpy.context.active_object, material)


def pocket_flap(scene, body, side, wool, brass, width=0.08, height=0.026, point=0.008):
    """A breast pocket's flap, pointed in the middle, laid onto the cloth
    with a small button at its point."""
    centre = surface(torso_field, (side * 0.088, 0.02, -0.27), np.array([[0.0, -1.0, 0.0]]))
    normal = Vector(gradient(torso_field, centre)[0])
    turn = normal.to_track_quat("Z", "Y")
    bm = bmesh.new()
    columns, rows = 16, 5
    grid = []
    for j in range(rows + 1):
        row = []
        for i in range(columns + 1):
            u = i / columns * 2 - 1
            depth = height + point * (1 - abs(u))
            row.append(bm.verts.new((u * width / 2, -depth * j / rows, 0)))
        grid.append(row)
    for j in range(rows):
        for i in range(columns):
            bm.faces.new((grid[j][i], grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1]))
    mesh = bpy.data.meshes.new("Pocket flap")
    bm.to_mesh(mesh)
    bm.free()
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    flap = bpy.data.objects.new("Pocket flap", mesh)
    scene.collection.objects.link(flap)
    flap.location = Vector(centre[0]) + normal * 0.01
    flap.rotation_euler = turn.to_euler()
    onto = flap.modifiers.new("Onto cloth", "SHRINKWRAP")
    onto.target = body
    onto.wrap_mode = "OUTSIDE_SURFACE"
    onto.offset = 0.0012
    cloth = flap.modifiers.new("Cloth", "SOLIDIFY")
    cloth.thickness = 0.0022
    edge = flap.modifiers.new("Round", "BEVEL")
    edge.width = 0.0008
    edge.segments = 2
    studio.assign(flap, wool)
    tip = Vector(centre[0]) + turn @ Vector((0, -(height + point) * 0.72, 0))
    tip = surface(torso_field, (tip.x, 0.02, tip.z), np.array([[0.0, -1.0, 0.0]]))
    # Raised by the flap's thickness and the folds under it.
    button(tip[0] + np.array(normal) * 0.0035, gradient(torso_field, tip)[0], brass, radius=0.0052)


def ribbon_material():
    """Medal ribbon: bands of light and dark silk across its width."""
    material, nodes, links, bsdf = studio.node_material("Ribbon")
    coords = nodes.new("ShaderNodeTexCoord")
    bands = nodes.new("ShaderNodeTexWave")
    bands.bands_direction = "X"
    bands.inputs["Scale"].default_value = 1.1
    links.new(coords.outputs["Generated"], bands.inputs["Vector"])
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.interpolation = "CONSTANT"
    ramp.color_ramp.elements[0].color = (0.05, 0.04, 0.035, 1)
    ramp.color_ramp.elements[1].position = 0.5
    ramp.color_ramp.elements[1].color = (0.3, 0.28, 0.24, 1)
    links.new(bands.outputs["Fac"], ramp.inputs["Fac"])
    links.new(ramp.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.45
    bsdf.inputs["Sheen"].default_value = 0.5
    return material


def facing_material():
    material, nodes, links, bsdf = studio.node_material("Collar facing")
    bsdf.inputs["Base Color"].default_value = (0.06, 0.051, 0.044, 1)
    bsdf.inputs["Roughness"].default_value = 0.9
    bsdf.inputs["Sheen"].default_value = 1.0
    bsdf.inputs["Specular"].default_value = 0.2
    fuzz = nodes.new("ShaderNodeTexNoise")
    fuzz.inputs["Scale"].default_value = 1800.0
    bump = nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.3
    bump.inputs["Distance"].default_value = 0.0002
    links.new(fuzz.outputs["Fac"], bump.inputs["Height"])
    links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    return material


def uniform(scene, wool, braid, brass):
    body = field_mesh(scene, "Tunic", torso_field, (0, 0.02, -0.4), 6)
    folds = bpy.data.textures.new("Folds", "CLOUDS")
    folds.noise_scale = 0.07
    folds.noise_depth = 3
    creases = body.modifiers.new("Folds", "DISPLACE")
    creases.texture = folds
    creases.strength = 0.011
    # Cloth hangs: sample the folds through a frame stretched vertically.
    drape = bpy.data.objects.new("Drape", None)
    scene.collection.objects.link(drape)
    drape.scale = (0.7, 0.7, 1.8)
    creases.texture_coords = "OBJECT"
    creases.texture_coords_object = drape
    studio.assign(body, wool)
    # The front edge of the tunic where it buttons.
    bpy.ops.mesh.primitive_cylinder_add(vertices=12, radius=0.0025, depth=0.4, location=(0.012, 0, -0.35))
    seam = bpy.context.active_object
    seam.scale = (1, 1, 1)
    shrink = seam.modifiers.new("Onto cloth", "SHRINKWRAP")
    shrink.target = body
    shrink.wrap_mode = "OUTSIDE_SURFACE"
    shrink.offset = 0.0008
    studio.assign(seam, wool)
    # The stand-up collar with a braid along its top edge.
    bpy.ops.mesh.primitive_cylinder_add(vertices=64, radius=0.066, depth=0.07, location=(0, 0.016, -0.128),
                                        end_fill_type="NOTHING")
    collar = bpy.context.active_object
    collar.scale = (1.05, 1.0, 1.0)
    bpy.ops.object.mode_set(mode="EDIT")
    bm = bmesh.from_edit_mesh(collar.data)
    # Open at the front, where the collar closes with hooks.
    for face in list(bm.faces):
        c = face.calc_center_median()
        if c.y < -0.05 and abs(c.x) < 0.006:
            bm.faces.remove(face)
    bmesh.update_edit_mesh(collar.data)
    bpy.ops.object.mode_set(mode="OBJECT")
    solid = collar.modifiers.new("Cloth", "SOLIDIFY")
    solid.thickness = 0.004
    bevel = collar.modifiers.new("Round", "BEVEL")
    bevel.width = 0.0015
    bevel.segments = 2
    collar.modifiers.new("Smooth", "SUBSURF").levels = 1
    bpy.ops.object.shade_smooth()
    studio.assign(collar, wool)
    bpy.ops.mesh.primitive_torus_add(major_radius=0.0685, minor_radius=0.0025, location=(0, 0.016, -0.093),
                                     major_segments=96)
    trim = bpy.context.active_object
    trim.scale = (1.05, 1.0, 0.7)
    # The braid runs round the front of the collar only; further round it
    # would show as a lit stub past the whiskers against the dark.
    bpy.ops.object.mode_set(mode="EDIT")
    bm = bmesh.from_edit_mesh(trim.data)
    bmesh.ops.delete(bm, geom=[v for v in bm.verts if v.co.y > -0.032], context="VERTS")
    bmesh.update_edit_mesh(trim.data)
    bpy.ops.object.mode_set(mode="OBJECT")
    bpy.ops.object.shade_smooth()
    studio.assign(trim, braid)
    # A row of buttons down the front of the tunic.
    for i in range(5):
        z = -0.2 - i * 0.07
        spot = surface(torso_field, (0, 0.02, z), np.array([[0.0, -1.0, 0.0]]))
        button(spot[0], gradient(torso_field, spot)[0], brass)
    # Shoulder boards.
    for side in (-1, 1):
        spot = surface(torso_field, (0, 0.02, -0.4), np.array([[side * 0.75, 0.05, 0.66]]))[0]
        bpy.ops.mesh.primitive_cube_add(location=spot + np.array((0, 0, 0.009)))
        board = bpy.context.active_object
        board.scale = (0.055, 0.028, 0.005)
        board.rotation_euler = (0, side * math.radians(-20), 0)
        bevel = board.modifiers.new("Round", "BEVEL")
        bevel.width = 0.004
        bevel.segments = 3
        studio.assign(board, braid)
    # Collar patches of lighter cloth, three stars on each, either side of
    # the opening.
    facing = facing_material()
    # Struck stars, satin rather than polished, so every facet holds some light.
    insignia = metal_material("Insignia", (0.75, 0.62, 0.38), 0.42)
    for side in (-1, 1):
        patch = collar_strip(scene, "Collar patch", side, 8, 44, 0.0668, -0.155, -0.1)
        solid = patch.modifiers.new("Cloth", "SOLIDIFY")
        solid.thickness = 0.0012
        solid.offset = 0.0
        # Cloth edges are rounded and a little worn, never a cut card.
        edge = patch.modifiers.new("Round", "BEVEL")
        edge.width = 0.0012
        edge.segments = 3
        patch.modifiers.new("Smooth", "SUBSURF").levels = 2
        studio.assign(patch, facing)
        for degrees, z in ((18, -0.137), (34, -0.137), (26, -0.118)):
            star(scene, side, degrees, 0.0686, z, insignia, size=0.0036)
    for side in (-1, 1):
        pocket_flap(scene, body, side, wool, brass)
    # Two medals on the left breast, high enough to be in the picture,
    # each hung from a striped ribbon.
    stripes = ribbon_material()
    # Worn medals: struck bronze, not a mirror, so each disc holds the key.
    bronze = metal_material("Medal", (0.45, 0.36, 0.23), 0.34)
    for x in (0.056, 0.082):
        top = surface(torso_field, (x, 0.02, -0.226), np.array([[0.0, -1.0, 0.0]]))
        normal = Vector(gradient(torso_field, top)[0])
        turn = normal.to_track_quat("Z", "Y")
        down = turn @ Vector((0, -1, 0))
        spot = Vector(top[0]) + normal * 0.005
        bpy.ops.mesh.primitive_cube_add(location=spot, rotation=turn.to_euler())
        ribbon = bpy.context.active_object
        ribbon.scale = (0.0085, 0.012, 0.001)
        bevel = ribbon.modifiers.new("Round", "BEVEL")
        bevel.width = 0.0006
        studio.assign(ribbon, stripes)
        disc = spot + down * 0.021 + normal * 0.001
        bpy.ops.mesh.primitive_cylinder_add(vertices=40, radius=0.0085, depth=0.0022, location=disc,
                                            rotation=turn.to_euler())
        bevel = bpy.context.active_object.modifiers.new("Round", "BEVEL")
        bevel.width = 0.0007
        bevel.segments = 2
        studio.assign(bpy.context.active_object, bronze)
        bpy.ops.mesh.primitive_torus_add(major_radius=0.0078, minor_radius=0.0009, major_segments=40,
                                         minor_segments=6, location=disc + normal * 0.0011,
                                         rotation=turn.to_euler())
        studio.assign(bpy.context.active_object, bronze)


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


# --- the print -------------------------------------------------------------------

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


# --- scene ----------------------------------------------------------------------

def main():
    scene = studio.empty_scene()
    camera_at = Vector((0.39, -1.2, 0.0))
    rng = np.random.default_rng(3)
    scene.world.use_nodes = True
    scene.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.002, 0.002, 0.002, 1)

    head = field_mesh(scene, "Head", head_field, (0, 0, -0.01), 7)
    studio.assign(head, skin_material())
    for ear in ears(scene):
        studio.assign(ear, head.active_material)
    eye = eye_material()
    for centre in EYES:
        bpy.ops.mesh.primitive_uv_sphere_add(segments=48, ring_count=24, radius=EYE_RADIUS,
                                             location=tuple(centre))
        ball = bpy.context.active_object
        # He looks into the lens.
        ball.rotation_euler = (camera_at - Vector(centre)).to_track_quat("-Y", "Z").to_euler()
        bpy.ops.object.shade_smooth()
        studio.assign(ball, eye)

    grey_hair = hair_material("Grey hair", 0.4)
    white_hair = hair_material("White moustache", 0.3, roughness=0.38)
    # What is left on the crown has gone silver: paler than the skin it
    # lies on, so the scalp shows darker between the strands.
    silver_hair = hair_material("Silver crown", 0.1, roughness=0.3)
    # The moustache has gone greyer than the whiskers, the way they often do.
    moustache_hair = hair_material("Grey moustache", 0.22, roughness=0.38)
    strand_object(scene, "Moustache", clumped(moustache(rng, 1200), 30, 0.0012, rng, tightness=0.8, strays=0.06,
                                              stray_reach=0.005), 0.00007, moustache_hair, tips=0.35)
    # Old brows go grey too, wiry and mixed with a few dark hairs.
    brow_hair = hair_material("Grey brows", 0.14, roughness=0.36)
    strand_object(scene, "Brows", brows(rng, 1800), 0.00008, brow_hair)
    # What is left at the sides and back has gone white, with some grey.
    pepper = hair_material("Salt and pepper", 0.15, roughness=0.35)
    strand_object(scene, "Scalp hair", clumped(scalp(rng, 4800), 8, 0.0014, rng, strays=0.04, stray_reach=0.004),
                  0.00005, pepper, tips=0.5)
    strand_object(scene, "Thin top", clumped(thin_top(rng, 1300), 5, 0.0018, rng, tightness=0.8), 0.00004,
                  silver_hair)
    strand_object(scene, "Crown wisps", crown_wisps(rng, 120), 0.00003, silver_hair)
    strand_object(scene, "Whiskers", clumped(whiskers(rng, 1100), 24, 0.0018, rng, tightness=0.75, strays=0.08),
                  0.00007, white_hair, tips=0.3)
    strand_object(scene, "Stubble", stubble(rng, 7000), 0.000035, grey_hair)

    uniform(scene, wool_material(), metal_material("Braid", (0.55, 0.45, 0.25), 0.45),
            metal_material("Brass", (0.7, 0.55, 0.3), 0.16))

    # Painted canvas backdrop, dark, with a faint pool of light behind the head.
    bpy.ops.mesh.primitive_plane_add(size=5, location=(0, 1.4, -0.3), rotation=(math.pi / 2, 0, 0))
    backdrop = bpy.context.active_object
    canvas, nodes, links, bsdf = studio.node_material("Canvas")
    mottle = nodes.new("ShaderNodeTexNoise")
    mottle.inputs["Scale"].default_value = 3.0
    mottle.inputs["Detail"].default_value = 8.0
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].color = (0.014, 0.014, 0.014, 1)
    ramp.color_ramp.elements[1].color = (0.08, 0.08, 0.08, 1)
    links.new(mottle.outputs["Fac"], ramp.inputs["Fac"])
    links.new(ramp.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.9
    studio.assign(backdrop, canvas)

    # High enough that the brows shade the sockets and the nose casts a
    # small shadow towards the cheek, the studio's usual modelling.
    studio.area_light(scene, "Key", (-0.85, -0.55, 0.6), (0, 0, 0.0), 0.75, 35, (1.0, 0.97, 0.92))
    fill = studio.area_light(scene, "Fill", (0.9, -1.1, 0.35), (0, 0, -0.05), 1.2, 1.0)
    # Its broad reflection would spread over the domed buttons.
    fill.visible_glossy = False
    studio.area_light(scene, "Rim", (0.45, 0.8, 0.3), (0, 0, 0.02), 0.2, 6)
    # A soft source beside the lens opens up the shadow side a little.
    front = studio.area_light(scene, "Front", tuple(camera_at + Vector((-0.15, 0.1, 0.12))), (0, 0, 0.0), 0.2, 3.0)
    front.visible_glossy = False
    # A kicker from behind on the near side draws the ear and the edge of
    # the hair out of the shadow.
    studio.area_light(scene, "Kicker", (0.85, 0.4, 0.1), (0.07, 0.01, -0.02), 0.3, 3.0)
    # A small bright source above the lens puts a catchlight in the wet
    # eyes, the collar stars and the medals; it lights nothing else, so the
    # key keeps its modelling, and its narrow cones keep it off the buttons,
    # which show the key alone.
    for name, aimed_at, angle in (("Catch", (0, -0.07, -0.06), 10.0), ("Medal catch", (0.069, -0.1, -0.25), 3.0)):
        catch = studio.spot_light(scene, name, tuple(camera_at + Vector((-0.12, 0.05, 0.16))), aimed_at, angle,
                                  0.045, 56.0, blend=0.15)
        catch.visible_diffuse = False
        catch.visible_transmission = False
        catch.visible_volume_scatter = False
    # The backdrop is lit behind the shadowed side of the face, to part it from the dark.
    studio.area_light(scene, "Backdrop", (-0.1, 0.5, -0.35), (0.3, 1.4, 0.05), 0.5, 9.0)
    studio.camera(scene, camera_at, (0.01, 0, -0.1), 85, fstop=2.8,
                  focus=(camera_at - Vector((0, -0.08, 0.01))).length)
    scene.cycles.max_bounces = 8
    scene.cycles.transparent_max_bounces = 16
    silver_print(scene)
    studio.render(scene, 200, 300, 512)
    age_print(studio.arguments()["out"])


main()
