"""The portrait's strand hair: moustache, brows, whiskers, stubble and what
is left on the scalp, grown from roots on the skin."""

import math

import bmesh
import bpy
import numpy as np

from portrait_head import gradient, skin_field, surface
from studio import math_node, smoothstep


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
    set_radius = tree.nodes.new("GeometryNodeSetCurveRadius")
    set_material = tree.nodes.new("GeometryNodeSetMaterial")
    set_material.inputs["Material"].default_value = material
    output = tree.nodes.new("NodeGroupOutput")
    links = tree.links
    links.new(info.outputs["Geometry"], to_curve.inputs["Mesh"])
    links.new(to_curve.outputs["Curve"], set_radius.inputs["Curve"])
    taper = math_node(tree.nodes, links, "MULTIPLY_ADD", along.outputs["Factor"], tip_radius - root_radius, root_radius)
    links.new(taper, set_radius.inputs["Radius"])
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
