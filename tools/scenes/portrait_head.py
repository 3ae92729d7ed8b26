"""The portrait's head as distance fields: the skull, face and ears as smooth
blends of anatomical volumes, and the meshes marched out of them."""

import math

import bmesh
import bpy
import numpy as np

from studio import smoothstep


EYES = [np.array((s * 0.032, -0.0725, 0.007)) for s in (-1, 1)]
EYE_RADIUS = 0.012
# Centre and reach of the lower lip's red, a little beyond its shape.
LOWER_LIP = ((0.0, -0.0856, -0.0718), (0.024, 0.014, 0.0085))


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
