"""Emperor penguins on wind-packed snow under a clear polar sky: one tall
bird in the foreground, the colony behind it in many poses and sizes, chicks
among the adults, a low sun.

Each bird is a set of metaball volumes (a stack of slices following an
emperor's outline, a curved neck, the tail, and a head posed on the neck)
turned into a mesh, its plumage painted per vertex from where the vertex lies
on the body and on the head; the near chick grows long down in the same
colours."""

import math
import os
import random
import sys

import bmesh
import bpy
import numpy as np
from mathutils import Euler, Matrix, Vector
from mathutils.bvhtree import BVHTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import studio  # noqa: E402
from studio import map_range, math_node, noise, overlay, smoothstep  # noqa: E402

# A metaball element's surface lies at this fraction of its size (threshold
# 0.6, stiffness 2).
MB_REACH = 0.5725
# Where the head turns, in a 1.1 m bird: an adult's head sits forward on a
# curved neck, a chick's low on its shoulders.
NECK = Vector((0.0, -0.06, 0.85))
CHICK_NECK = Vector((0.0, -0.04, 0.83))

BLACK = np.array((0.004, 0.0045, 0.006))
SLATE = np.array((0.038, 0.05, 0.074))
WHITE = np.array((0.8, 0.78, 0.72))
WHITE_LOW = np.array((0.6, 0.59, 0.57))
SOILED = np.array((0.46, 0.41, 0.34))
PALE_YELLOW = np.array((0.92, 0.6, 0.18))
EAR_GOLD = np.array((0.9, 0.3, 0.012))
EAR_YELLOW = np.array((0.95, 0.6, 0.06))
HAZE = (0.55, 0.62, 0.72)  # scene-linear, near the horizon's own brightness
BILL_PLATE = np.array((0.85, 0.28, 0.17))
CHICK_DOWN = np.array((0.27, 0.27, 0.265))


# An adult's outline, in a 1.1 m bird facing -y: at each height the front
# and the back of the body and its half-width.
PROFILE = [(0.04, -0.07, 0.065, 0.075), (0.12, -0.125, 0.11, 0.118), (0.22, -0.168, 0.14, 0.148),
           (0.34, -0.2, 0.156, 0.17), (0.46, -0.228, 0.15, 0.176), (0.57, -0.25, 0.125, 0.163),
           (0.66, -0.228, 0.088, 0.128), (0.74, -0.16, 0.05, 0.09)]
SLICE_FILL, SLICE_HEIGHT = 0.97, 0.09


class Pose:
    def __init__(self, head_pitch=0.0, head_yaw=0.0, chick=False, fatness=1.0, head_roll=0.0, stretch=0.0):
        self.chick = chick
        # A bird stretches its neck up to call or sinks its head into its
        # shoulders at rest (metres, in a 1.1 m bird).
        self.stretch = stretch
        self.neck = CHICK_NECK if chick else NECK + Vector((0.0, -0.3 * stretch, stretch))
        self.fatness = fatness
        # Pitch down is a positive turn about x: the bill (-y) goes down;
        # roll tilts the head about the bill's line.
        self.head = (Matrix.Rotation(head_yaw, 3, "Z") @ Matrix.Rotation(head_pitch, 3, "X")
                     @ Matrix.Rotation(head_roll, 3, "Y"))

    def to_body(self, local):
        return self.neck + self.head @ Vector(local)


def body_elements(pose):
    """(centre, semi-axes, rotation) of the volumes, in a 1.1 m bird facing -y."""
    f = pose.fatness
    if pose.chick:
        # Round and downy, a pear with a big head.
        parts = [((0, 0.0, 0.33), (0.24 * f, 0.23 * f, 0.33), None),
                 ((0, -0.02, 0.58), (0.17 * f, 0.16 * f, 0.2), None),
                 ((0, -0.02, 0.75), (0.11, 0.11, 0.11), None)]
    else:
        # Upright and heavy: the breast bulges forward high under a curved
        # neck, the body tapers down to the feet, and behind it the stiff
        # tail reaches back to the snow. A stack of slices follows the
        # outline, each slice a little smaller than it because their
        # fields add up.
        parts = [((0, (front + back) / 2, z), (SLICE_FILL * half_width * f, SLICE_FILL * (back - front) / 2 * f,
                                               SLICE_HEIGHT), None)
                 for z, front, back, half_width in PROFILE]
        s = pose.stretch
        parts.append(((0, -0.085 - 0.15 * s, 0.8 + s / 2), (0.058, 0.065, 0.085 + s / 2), Euler((0.45, 0, 0))))  # neck
        parts.append(((0, 0.14, 0.07), (0.05, 0.06, 0.022), Euler((-0.45, 0, 0))))     # tail's root
    head = []
    if pose.chick:
        head.append(((0, -0.03, 0.07), (0.085, 0.09, 0.08), None))
    else:
        head.append(((0, -0.05, 0.1), (0.062, 0.085, 0.058), Euler((-0.15, 0, 0))))
        head.append(((0, -0.01, 0.04), (0.068, 0.075, 0.066), None))    # nape
    for centre, axes, rot in head:
        q = pose.head.to_quaternion()
        if rot:
            q = q @ rot.to_quaternion()
        parts.append((tuple(pose.to_body(centre)), axes, q))
    return parts


def plumage(points, pose):
    """Feather colours and glossiness (0 matt to 1) for vertices of a bird
    (1.1 m, facing -y)."""
    x, y, z = points[:, 0], points[:, 1], points[:, 2]
    r = np.maximum(np.hypot(x, y), 1e-6)
    front = -y / r
    side = np.abs(x) / r
    inverse = np.array(pose.head.transposed())
    q = (points - np.array(pose.neck)) @ inverse.T
    on_head = smoothstep(-0.03, 0.03, q[:, 2])
    if pose.chick:
        colour = np.tile(CHICK_DOWN, (len(points), 1))
        # Black cap and a white face mask round the eyes, over the cheeks and
        # down to the chin, parted by the black down the middle of the face.
        mask = smoothstep(0.18, 0.4, np.abs(q[:, 0]) / np.maximum(np.hypot(q[:, 0], q[:, 1]), 1e-6))
        mask *= smoothstep(0.12, 0.09, q[:, 2]) * smoothstep(-0.04, -0.01, q[:, 2]) * smoothstep(0.04, -0.02, q[:, 1])
        head = BLACK + (WHITE - BLACK) * mask[:, None]
        return colour + (head - colour) * on_head[:, None], np.full(len(points), 0.2)
    # White front that wraps round the pear of the lower body and narrows
    # upwards, and curves back round under the flipper; along the border
    # the feathers of both colours interleave in a soft, ragged edge.
    wobble = 0.05 * np.sin(57 * x + 23 * z) * np.sin(43 * y - 31 * z + 1.0) + 0.03 * np.sin(97 * z + 29 * x)
    wobble += 0.035 * np.sin(230 * z + 61 * y) * np.sin(170 * z - 47 * x + 2.0)
    under_flipper = smoothstep(0.26, 0.4, z) * smoothstep(0.66, 0.54, z)
    limit = -0.42 + 0.68 * smoothstep(0.05, 0.85, z) + wobble - 0.2 * under_flipper
    # The black of the throat comes down over the breast to a point.
    # Its edge is soft and ragged where black and white feathers overlap.
    top = 0.69 + 0.08 * (1 - front) + 0.008 * np.sin(120 * x) + 0.007 * np.sin(270 * x + 3.0) * np.sin(190 * y)
    belly = smoothstep(limit - 0.1, limit + 0.1, front) * smoothstep(top + 0.022, top - 0.022, z)
    belly *= smoothstep(0.0, 0.04, z)
    # Jet black head and throat; the back a lighter blue-grey slate.
    dark = SLATE + (BLACK - SLATE) * smoothstep(0.62, 0.78, z)[:, None]
    # The white is a shade duller low down and towards the flanks, where
    # the feathers lie less densely than on the breast.
    white = WHITE + (WHITE_LOW - WHITE) * smoothstep(0.42, 0.02, z)[:, None]
    white *= (0.86 + 0.14 * smoothstep(limit, limit + 0.55, front))[:, None]
    # Low down the white is soiled in patches from lying on the snow.
    patches = 0.5 + 0.5 * np.sin(41 * x + 13 * z + 2.0) * np.sin(29 * y - 37 * z) * np.sin(17 * z + 23 * x)
    white += (SOILED - white) * (smoothstep(0.26, 0.06, z) * patches ** 2 * 0.5)[:, None]
    colour = dark + (white - dark) * belly[:, None]
    breast = smoothstep(0.44, 0.72, z) * belly * (0.8 + 0.2 * side)
    colour += (PALE_YELLOW - colour) * (0.9 * breast)[:, None]
    # The ear patch: a comma of deep gold behind the eye, ringed with
    # black, whose tail narrows down the side of the neck and then opens
    # into the pale yellow of the upper breast.
    hx, hy, hz = np.abs(q[:, 0]), q[:, 1], q[:, 2]
    s = np.clip((0.075 - hz) / 0.19, 0, 1)  # 0 at the comma's head, 1 at the breast
    path_y = -0.03 - 0.04 * s ** 1.4
    width = 0.04 * (1 - s) ** 3 + 0.0045 + 0.03 * s ** 6
    across = (hy - path_y) / width
    above = np.clip((hz - 0.075) / 0.032, 0, None)
    lateral = hx / np.maximum(np.hypot(hx, hy + 0.02), 1e-6)
    ear = smoothstep(1.0, 0.7, np.sqrt(across ** 2 + above ** 2)) * smoothstep(0.55, 0.75, lateral)
    ear *= smoothstep(-0.135, -0.095, hz)
    gold = EAR_GOLD + (EAR_YELLOW - EAR_GOLD) * smoothstep(0.25, 0.7, s)[:, None]
    gold += (PALE_YELLOW - gold) * smoothstep(0.75, 1.0, s)[:, None]
    head = BLACK + (gold - BLACK) * ear[:, None]
    blend = np.maximum(on_head * smoothstep(-0.02, 0.02, hz), ear)
    colour = colour + (head - colour) * blend[:, None]
    # The black of the head is glossier than the rest of the coat, and the
    # dense white breast has a satin lustre.
    gloss = 0.35 + 0.2 * belly + 0.65 * (on_head * smoothstep(-0.02, 0.02, hz)) * (1 - ear)
    return colour, gloss


def brood_fold(points):
    """How far each vertex moves out along its normal: low on the belly
    the skin of the brood pouch hangs in a soft fold over the feet, a shallow
    crease under a rounded lip."""
    x, y, z = points[:, 0], points[:, 1], points[:, 2]
    front = -y / np.maximum(np.hypot(x, y), 1e-6)
    sag = 0.004 * np.sin(9 * x)  # the fold droops a little at the sides
    crease = -0.003 * np.exp(-((z - 0.1 - sag) / 0.012) ** 2)
    lip = 0.004 * np.exp(-((z - 0.13 - sag) / 0.025) ** 2)
    return (crease + lip) * smoothstep(0.1, 0.6, front)


def paint(mesh, colours):
    """Stores per-vertex colours as the face-corner byte colours that Cycles
    also hands on to hair grown from the mesh."""
    corners = np.empty(len(mesh.loops), dtype=np.int64)
    mesh.loops.foreach_get("vertex_index", corners)
    attribute = mesh.color_attributes.new("plumage", "BYTE_COLOR", "CORNER")
    attribute.data.foreach_set("color", colours[corners].ravel())


def bird_mesh(name, pose, resolution):
    ball = bpy.data.metaballs.new(name)
    ball.resolution = ball.render_resolution = resolution
    for centre, axes, rotation in body_elements(pose):
        element = ball.elements.new()
        element.type = "ELLIPSOID"
        element.co = centre
        element.radius = 1.0
        element.size_x, element.size_y, element.size_z = (a / MB_REACH for a in axes)
        if rotation is not None:
            element.rotation = rotation.to_quaternion() if isinstance(rotation, Euler) else rotation
    holder = bpy.data.objects.new(name, ball)
    bpy.context.scene.collection.objects.link(holder)
    graph = bpy.context.evaluated_depsgraph_get()
    mesh = bpy.data.meshes.new_from_object(holder.evaluated_get(graph))
    bpy.data.objects.remove(holder)
    bpy.data.metaballs.remove(ball)
    count = len(mesh.vertices)
    points = np.empty(count * 3)
    mesh.vertices.foreach_get("co", points)
    points = points.reshape(-1, 3)
    if not pose.chick:
        normals = np.empty(count * 3)
        mesh.vertices.foreach_get("normal", normals)
        points += brood_fold(points)[:, None] * normals.reshape(-1, 3)
        mesh.vertices.foreach_set("co", points.ravel())
        mesh.update()
    colours = np.ones((count, 4))
    colours[:, :3], colours[:, 3] = plumage(points, pose)
    paint(mesh, colours)
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    return mesh


def beak(name):
    """A long, slender, slightly down-curved bill, deep at the base and
    narrow from side to side; a pink-orange plate runs along each side of the
    lower mandible."""
    bm = bmesh.new()
    steps, around = 24, 20
    grid = []
    for i in range(steps + 1):
        t = i / steps
        depth = 0.017 * (1 - t ** 1.25) ** 0.85 + 0.0012
        centre = Vector((0, -0.16 * t, -0.03 * t ** 2.2))
        grid.append([bm.verts.new(centre + Vector((0.58 * depth * math.sin(2 * math.pi * k / around), 0,
                                                   depth * math.cos(2 * math.pi * k / around))))
                     for k in range(around)])
    for i in range(steps):
        for k in range(around):
            n = (k + 1) % around
            bm.faces.new((grid[i][k], grid[i][n], grid[i + 1][n], grid[i + 1][k]))
    bmesh.ops.contextual_create(bm, geom=grid[-1])  # close the tip
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    # Vertices go ring by ring; the plate covers the side of the lower
    # mandible from the gape over two thirds of the bill, not its underside.
    t = np.repeat(np.arange(steps + 1) / steps, around)
    angle = np.tile(2 * np.pi * np.arange(around) / around, steps + 1)
    down = np.cos(angle)
    stripe = (down > -0.9) & (down < -0.12) & (t > 0.02) & (t < 0.68 - 0.25 * (down + 0.9))
    colours = np.ones((len(t), 4))
    colours[:, :3] = np.where(stripe[:, None], BILL_PLATE, (0.01, 0.01, 0.012))
    paint(mesh, colours)
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    return mesh


def flipper_mesh():
    """A short stiff flipper, broad at the shoulder and tapering to a rounded
    tip; in section a thick rounded leading edge thinning to the trailing
    one. Its origin is the shoulder joint, it hangs along -z with its outer
    face towards +x; the inner face is white inside a dark rim."""
    mesh = bpy.data.meshes.new("Flipper")
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=32, v_segments=20, radius=1.0)
    inner = []
    for v in bm.verts:
        t = (1 - v.co.z) / 2  # 0 at the shoulder, 1 at the tip
        lead = 0.6 - 0.45 * v.co.y  # -y is the leading edge
        inner.append(smoothstep(-0.15, -0.5, v.co.x) * smoothstep(0.75, 0.55, math.hypot(v.co.y, v.co.z)))
        # The flipper bows a little to follow the round of the body.
        bow = 0.008 * (1 - v.co.z ** 2) - 0.012 * v.co.y ** 2
        v.co = Vector((v.co.x * 0.022 * lead * (1 - 0.45 * t) + bow, v.co.y * 0.05 * (1 - 0.55 * t) + 0.02 * t * t,
                       v.co.z * 0.15 - 0.14))
    bm.to_mesh(mesh)
    bm.free()
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    colours = np.ones((len(mesh.vertices), 4))
    # The outer face in the blue-grey of the back, the inner one white.
    underside = np.array(inner)[:, None]
    colours[:, :3] = SLATE * 0.9 + (WHITE - SLATE * 0.9) * underside
    colours[:, 3] = 0.5
    paint(mesh, colours)
    return mesh


def feather_material():
    """A dense coat of very short, stiff, overlapping feathers: at a few
    metres a smooth satin with a soft sheen where the white breast turns
    from the sun, only a fine scalloped relief, the black head glossier.
    The colour comes from the mesh, its alpha the glossiness."""
    material, nodes, links, bsdf = studio.node_material("Feathers")
    colour = nodes.new("ShaderNodeAttribute")
    colour.attribute_name = "plumage"
    # The white of the belly shows the sheen; the dark coat, whose edges
    # would otherwise glint like plastic, does not.
    white = map_range(nodes, links, colour.outputs["Fac"], 0.25, 0.6, 0.0, 1.0)
    links.new(map_range(nodes, links, white, 0.0, 1.0, 0.0, 0.45), bsdf.inputs["Sheen"])
    bsdf.inputs["Sheen Tint"].default_value = 0.3
    # Light creeps a centimetre or so into the dense white feathers, which
    # softens the edge of the sunlit side of the breast.
    links.new(map_range(nodes, links, white, 0.0, 1.0, 0.0, 0.6), bsdf.inputs["Subsurface"])
    bsdf.inputs["Subsurface Radius"].default_value = (0.012, 0.011, 0.01)
    links.new(colour.outputs["Color"], bsdf.inputs["Subsurface Color"])
    links.new(map_range(nodes, links, colour.outputs["Alpha"], 0.0, 1.0, 0.03, 0.45), bsdf.inputs["Specular"])
    coords = nodes.new("ShaderNodeTexCoord")
    stretch = nodes.new("ShaderNodeMapping")
    stretch.inputs["Scale"].default_value = (1.0, 1.0, 0.55)
    links.new(coords.outputs["Object"], stretch.inputs["Vector"])
    warp = noise(nodes, links, 30.0)
    offset = overlay(nodes, links, stretch.outputs["Vector"], warp.outputs["Color"], 0.006, "LINEAR_LIGHT")
    cells = nodes.new("ShaderNodeTexVoronoi")
    cells.feature = "DISTANCE_TO_EDGE"
    # Each feather well under a centimetre: a fine scalloping, not tufts.
    cells.inputs["Scale"].default_value = 150.0
    links.new(offset, cells.inputs["Vector"])
    ruffle = noise(nodes, links, 9.0, detail=2.0, vector=coords.outputs["Object"])
    bump_cells = nodes.new("ShaderNodeBump")
    links.new(map_range(nodes, links, white, 0.0, 1.0, 0.2, 0.07), bump_cells.inputs["Strength"])
    bump_cells.inputs["Distance"].default_value = 0.002
    links.new(cells.outputs["Distance"], bump_cells.inputs["Height"])
    bump_ruffle = nodes.new("ShaderNodeBump")
    bump_ruffle.inputs["Strength"].default_value = 0.12
    bump_ruffle.inputs["Distance"].default_value = 0.01
    links.new(ruffle.outputs["Fac"], bump_ruffle.inputs["Height"])
    links.new(bump_cells.outputs["Normal"], bump_ruffle.inputs["Normal"])
    links.new(bump_ruffle.outputs["Normal"], bsdf.inputs["Normal"])
    # Glossier feathers are smoother; tips catch the light a little
    # differently from feather to feather.
    smooth = map_range(nodes, links, colour.outputs["Alpha"], 0.0, 1.0, 0.8, 0.34)
    tips = map_range(nodes, links, cells.outputs["Distance"], 0.0, 1.0, 0.95, 1.1)
    links.new(math_node(nodes, links, "MULTIPLY", smooth, tips), bsdf.inputs["Roughness"])
    # Each feather a shade lighter at its edge; patches of the coat lie a
    # little differently and look a shade darker or lighter.
    shaded = scaled_colour(nodes, links, colour.outputs["Color"], cells.outputs["Distance"], 0.93, 1.0)
    patched = scaled_colour(nodes, links, shaded, ruffle.outputs["Fac"], 0.94, 1.04)
    # The feathers grow in tracts, so the tone runs in faint streaks down
    # the body.
    along = nodes.new("ShaderNodeMapping")
    along.inputs["Scale"].default_value = (1.0, 1.0, 0.12)
    links.new(coords.outputs["Object"], along.inputs["Vector"])
    tracts = noise(nodes, links, 28.0, detail=3.0, vector=along.outputs["Vector"])
    streaked = scaled_colour(nodes, links, patched, tracts.outputs["Fac"], 0.93, 1.05)
    # The overlapping feathers lie in rows a couple of centimetres apart
    # that curve round the body: a faint banding, broken up.
    rows = nodes.new("ShaderNodeTexWave")
    rows.bands_direction = "Z"
    rows.inputs["Scale"].default_value = 14.0
    rows.inputs["Distortion"].default_value = 5.0
    rows.inputs["Detail"].default_value = 3.0
    rows.inputs["Detail Scale"].default_value = 1.0
    links.new(offset, rows.inputs["Vector"])
    in_rows = scaled_colour(nodes, links, streaked, rows.outputs["Fac"], 0.965, 1.015)
    links.new(in_rows, bsdf.inputs["Base Color"])
    return material


def bill_material():
    """Horn: smooth and a little glossy, coloured from the mesh."""
    material, nodes, links, bsdf = studio.node_material("Bill")
    colour = nodes.new("ShaderNodeAttribute")
    colour.attribute_name = "plumage"
    links.new(colour.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.32
    bsdf.inputs["Specular"].default_value = 0.45
    return material


def down_material():
    """Matt down in the colour of the coat it grows from: thin hairs
    turned every way would each catch a glint of the sun and speckle it."""
    material, nodes, links, bsdf = studio.node_material("Down")
    nodes.remove(bsdf)
    colour = nodes.new("ShaderNodeAttribute")
    colour.attribute_name = "plumage"
    diffuse = nodes.new("ShaderNodeBsdfDiffuse")
    links.new(colour.outputs["Color"], diffuse.inputs["Color"])
    links.new(diffuse.outputs["BSDF"], nodes["Material Output"].inputs["Surface"])
    return material


def scaled_colour(nodes, links, colour, value, low, high):
    """colour times value, value mapped from 0..1 onto low..high."""
    factor = map_range(nodes, links, value, 0.0, 1.0, low, high)
    return overlay(nodes, links, colour, factor, 1.0, "MULTIPLY")


def plain_material(name, colour, roughness):
    material, _, _, bsdf = studio.node_material(name)
    bsdf.inputs["Base Color"].default_value = (*colour, 1)
    bsdf.inputs["Roughness"].default_value = roughness
    return material


def eye_material():
    """A dark brown iris under a wet cornea that mirrors the sky."""
    material = plain_material("Eye", (0.05, 0.018, 0.008), 0.3)
    bsdf = material.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Clearcoat"].default_value = 1.0
    bsdf.inputs["Clearcoat Roughness"].default_value = 0.02
    return material


def ellipsoid_object(scene, name, size, location, rotation, material, parent, segments=20):
    mesh = bpy.data.meshes.new(name)
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=segments // 2, radius=1.0)
    bm.to_mesh(mesh)
    bm.free()
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    obj = bpy.data.objects.new(name, mesh)
    scene.collection.objects.link(obj)
    obj.scale = size
    obj.location = location
    obj.rotation_euler = rotation
    obj.parent = parent
    studio.assign(obj, material)
    return obj


MATERIALS = {}
NAMES = iter(range(10000))


def chick_down(body):
    """A chick's long soft down stands off its body every way, so its
    outline is fluffy."""
    system = body.modifiers.new("Down", "PARTICLE_SYSTEM").particle_system
    hair = system.settings
    hair.type = "HAIR"
    hair.count = 6000
    # A hair's direction and length both come from its emission velocity.
    length = 0.02
    hair.length_random = 0.6
    hair.emit_from = "FACE"
    hair.normal_factor = 0.7 * length
    hair.object_align_factor = (0.0, 0.0, -0.4 * length)
    hair.factor_random = 0.6 * length
    hair.display_step = hair.render_step = 3
    hair.root_radius = 1.0
    hair.tip_radius = 0.2
    hair.radius_scale = 0.0025
    system.seed = next(NAMES)
    body.data.materials.append(MATERIALS["down"])
    hair.material = len(body.data.materials)


def penguin(scene, location, height, heading, pose, resolution=0.012, lean=0.0, flap=0.0):
    """One bird standing on the snow; height in metres, heading about z."""
    name = "Bird%d" % next(NAMES)
    body = bpy.data.objects.new(name, bird_mesh(name, pose, resolution))
    scene.collection.objects.link(body)
    studio.assign(body, MATERIALS["feathers"])
    sub = body.modifiers.new("Smooth", "SUBSURF")
    sub.levels = 0
    sub.render_levels = 1 if resolution < 0.02 else 0
    if resolution < 0.02:
        # The coat is never quite smooth, but its unevenness is broad and
        # shallow: the feathers lie flat.
        ruffle = body.modifiers.new("Ruffled coat", "DISPLACE")
        ruffle.texture = MATERIALS["ruffle"]
        ruffle.strength = 0.0012
    # The adults' feathers lie flat and sleek: seen from a few metres any
    # hair standing off them reads as fleece or felt. A chick is downy.
    if pose.chick and resolution <= 0.012:
        chick_down(body)
    nominal = 0.98 if pose.chick else 1.0
    body.location = (location[0], location[1], ground_at(location[0], location[1]) + location[2])
    body.scale = (height / nominal,) * 3
    body.rotation_euler = (lean, 0, heading)
    head = pose.head.to_euler()
    if not pose.chick:
        bill = bpy.data.objects.new(name + " bill", beak(name + " bill"))
        scene.collection.objects.link(bill)
        bill.parent = body
        bill.location = pose.to_body((0, -0.1, 0.108))
        bill.rotation_euler = (pose.head @ Matrix.Rotation(0.12, 3, "X")).to_euler()
        studio.assign(bill, MATERIALS["bill"])
    surface = BVHTree.FromPolygons([v.co for v in body.data.vertices], [p.vertices for p in body.data.polygons])
    for side in (-1, 1):
        eye = pose.to_body((side * 0.052, -0.088, 0.113) if not pose.chick else (side * 0.06, -0.085, 0.085))
        # A low dome of wet eye standing just proud of the feathers.
        outward = pose.head @ Vector((side, 0, 0))
        hit = surface.ray_cast(eye + 0.1 * outward, -outward, 0.2)[0]
        if hit is not None:
            eye = hit - 0.003 * outward
        ellipsoid_object(scene, "Eye", (0.0065, 0.009, 0.0085), eye, head, MATERIALS["eye"], body, 16)
        if pose.chick:
            continue
        flipper = bpy.data.objects.new("Flipper", MATERIALS["flipper"])
        scene.collection.objects.link(flipper)
        flipper.parent = body
        # Hung from a shoulder joint inside the body, so the shoulder
        # feathers cover its root; it follows the flank down, held a little
        # off it. Mirrored for the left side so its outer face is outside.
        flipper.location = (side * 0.1, 0.02, 0.665)
        flipper.scale = (side, 1, 1)
        flipper.rotation_euler = (-0.08, -side * (0.3 + flap), side * 0.12)
        studio.assign(flipper, MATERIALS["feathers"])
        foot(scene, body, side)
    if not pose.chick and resolution < 0.02:
        tail(scene, body)
    return body


def tail(scene, body):
    """A short wedge of stiff tail feathers fanned out behind the body, their
    tips resting on the snow at slightly different lengths."""
    base = Vector((0, 0.14, 0.062))
    spread = random.Random(len(scene.objects))
    for k in range(11):
        turn = (k - 5) * 0.07 + spread.uniform(-0.03, 0.03)
        # The middle feathers are the longest and bear on the snow; the
        # outer ones, shorter, ride a little higher and fray apart.
        pitch = -0.5 + 0.05 * abs(k - 5) + spread.uniform(-0.08, 0.08)
        length = spread.uniform(0.045, 0.058) * (1 - 0.3 * abs(k - 5) / 5)
        centre = base + length * Vector((-math.sin(turn) * math.cos(pitch), math.cos(turn) * math.cos(pitch),
                                         math.sin(pitch)))
        ellipsoid_object(scene, "Tail feather", (0.009, length, 0.0035), centre, (pitch, 0, turn),
                         MATERIALS["tail"], body, 12)


def foot(scene, body, side):
    """Three stout black toes splayed forward from under the belly, each
    ending in a claw that rests on the snow."""
    root = Vector((side * 0.055, -0.055, 0.012))
    for splay in (-0.4, 0.0, 0.4):
        turn = splay + side * 0.22
        ahead = Vector((-math.sin(turn), -math.cos(turn), 0.0))
        length = 0.03 if splay == 0.0 else 0.025
        ellipsoid_object(scene, "Toe", (0.011, length, 0.009), root + ahead * length, (0, 0, -turn),
                         MATERIALS["foot"], body, 12)
        claw = root + ahead * (2 * length + 0.006) + Vector((0, 0, -0.004))
        ellipsoid_object(scene, "Claw", (0.004, 0.011, 0.0035), claw, (0.3, 0, -turn),
                         MATERIALS["claw"], body, 8)


# --- snow --------------------------------------------------------------------

def ground_grid():
    """A fan of vertices matching the view: fine close to the camera,
    coarser with distance, out to the horizon."""
    distance = np.geomspace(1.0, 2600.0, 2500)  # from the camera, along the view
    y = -5.6 + distance
    across = np.linspace(-1.0, 1.0, 420)
    half = 1.5 + 0.26 * distance
    gx = across[None, :] * half[:, None]
    gy = np.repeat(y[:, None], len(across), axis=1)
    return gx, gy


def wind_ridges(x, y, rng):
    """Sastrugi: ridges the wind carves along its own direction, a few
    centimetres high, sharper on their windward side."""
    height = np.zeros_like(x)
    wind = 0.5
    u = x * math.cos(wind) + y * math.sin(wind)
    v = -x * math.sin(wind) + y * math.cos(wind)
    for _ in range(36):
        across = rng.uniform(1.5, 14.0)
        along = rng.uniform(0.1, 1.2)
        phase = rng.uniform(0, 2 * math.pi)
        wave = np.sin(v * across + u * along * rng.choice((-1, 1)) + phase)
        height += (0.05 / across ** 0.7) * (wave + 0.35 * wave ** 3)
    return height * 0.55


def ground_at(x, y):
    return float(wind_ridges(np.array([x]), np.array([y]), np.random.default_rng(11))[0])


def footprints(x, y, rng, birds):
    """Trails of paired prints in the soft surface, and the slides where
    birds went on their bellies, meandering between the standing birds."""
    depth = np.zeros_like(x)
    cell = 0.01
    x0, y0 = -9.0, -5.0
    nx, ny = 1800, 5200
    field = np.zeros((ny, nx))
    gx = np.arange(-12, 13) * cell
    px, py = np.meshgrid(gx, gx)

    def press(cx, cy, angle, length, width, amount):
        i, j = int((cy - y0) / cell), int((cx - x0) / cell)
        if not (12 <= i < ny - 12 and 12 <= j < nx - 12):
            return
        c, s = math.cos(angle), math.sin(angle)
        u = (px * c + py * s) / length
        v = (-px * s + py * c) / width
        r2 = u * u + v * v
        # A pressed hollow with the snow it pushed aside heaped round it.
        print_ = np.exp(-r2 ** 2 * 1.6) - 0.35 * np.exp(-((np.sqrt(r2) - 1.2) / 0.3) ** 2)
        field[i - 12:i + 13, j - 12:j + 13] -= amount * print_

    # Besides the birds' own, a few trails cross the open snow near the camera.
    near = [(rng.uniform(-2.5, 2.5), rng.uniform(-3.5, -1.0)) for _ in range(4)]
    for start_x, start_y in birds + near + [(rng.uniform(-6, 6), rng.uniform(-4, 40)) for _ in range(14)]:
        heading = rng.uniform(0, 2 * math.pi)
        px_, py_ = start_x, start_y
        for step in range(rng.randint(20, 90)):
            heading += rng.gauss(0, 0.18)
            px_ += 0.12 * math.cos(heading)
            py_ += 0.12 * math.sin(heading)
            sideways = 0.055 * (1 if step % 2 else -1)
            press(px_ - sideways * math.sin(heading), py_ + sideways * math.cos(heading),
                  heading, 0.065, 0.045, 0.014)
    inside = (x > x0) & (x < x0 + nx * cell) & (y > y0) & (y < y0 + ny * cell)
    i = np.clip(((y - y0) / cell).astype(int), 0, ny - 1)
    j = np.clip(((x - x0) / cell).astype(int), 0, nx - 1)
    depth[inside] = field[i[inside], j[inside]]
    return depth


def drifts(x, y, birds):
    """Blown snow piles up in a low tongue against the windward side of
    every bird that has stood still a while."""
    # The wind blows along the sastrugi, towards the camera's side; the
    # drift lies a little off the bird, clear of its feet.
    wind = -np.array((math.cos(0.5), math.sin(0.5)))
    height = np.zeros_like(x)
    for bx, by in birds:
        if by > 20:
            continue
        cx, cy = bx + 0.3 * wind[0], by + 0.3 * wind[1]
        near = (np.abs(x - cx) < 0.6) & (np.abs(y - cy) < 0.6)
        if not near.any():
            continue
        u = (x[near] - cx) * wind[0] + (y[near] - cy) * wind[1]
        v = -(x[near] - cx) * wind[1] + (y[near] - cy) * wind[0]
        height[near] += 0.028 * np.exp(-(u / 0.14) ** 2 - (v / 0.12) ** 2)
    return height


def snow(scene, rng, birds):
    gx, gy = ground_grid()
    height = wind_ridges(gx, gy, np.random.default_rng(11))
    height += footprints(gx, gy, rng, birds)
    height += drifts(gx, gy, birds)
    rows, cols = gx.shape
    verts = np.stack([gx.ravel(), gy.ravel(), height.ravel()], axis=1)
    index = np.arange(rows * cols).reshape(rows, cols)
    quads = np.stack([index[:-1, :-1], index[:-1, 1:], index[1:, 1:], index[1:, :-1]], axis=2).reshape(-1, 4)
    mesh = bpy.data.meshes.new("Snow")
    mesh.vertices.add(len(verts))
    mesh.vertices.foreach_set("co", verts.ravel())
    mesh.loops.add(quads.size)
    mesh.loops.foreach_set("vertex_index", quads.ravel())
    mesh.polygons.add(len(quads))
    mesh.polygons.foreach_set("loop_start", np.arange(0, quads.size, 4))
    mesh.polygons.foreach_set("loop_total", np.full(len(quads), 4))
    mesh.update()
    mesh.polygons.foreach_set("use_smooth", np.ones(len(quads), dtype=bool))
    ground = bpy.data.objects.new("Snow", mesh)
    scene.collection.objects.link(ground)
    studio.assign(ground, snow_material())


def snow_material():
    material, nodes, links, bsdf = studio.node_material("Snow")
    stain = noise(nodes, links, 0.35, detail=8.0, roughness=0.6, vector=nodes.new("ShaderNodeTexCoord").outputs["Object"])
    stained = nodes.new("ShaderNodeMapRange")
    stained.inputs["From Min"].default_value = 0.52
    stained.inputs["From Max"].default_value = 0.68
    stained.inputs["To Max"].default_value = 0.75
    links.new(stain.outputs["Fac"], stained.inputs["Value"])
    # Where the colony has stood a while the snow is soiled a pale brown.
    soil = overlay(nodes, links, (0.86, 0.89, 0.94, 1), (0.5, 0.41, 0.3, 1), stained.outputs["Result"])
    links.new(soil, bsdf.inputs["Base Color"])
    bsdf.inputs["Subsurface"].default_value = 0.02
    bsdf.inputs["Subsurface Radius"].default_value = (0.5, 0.8, 1.2)
    bsdf.inputs["Subsurface Color"].default_value = (0.8, 0.9, 1.0, 1)
    bsdf.inputs["Roughness"].default_value = 0.7
    bsdf.inputs["Specular"].default_value = 0.3
    coords = nodes.new("ShaderNodeTexCoord")
    # Fine wind-blown grain and rippled crust.
    grain = noise(nodes, links, 90.0, detail=6.0, vector=coords.outputs["Object"])
    ripple_map = nodes.new("ShaderNodeMapping")
    ripple_map.inputs["Rotation"].default_value = (0, 0, 0.5)
    ripple_map.inputs["Scale"].default_value = (1.0, 9.0, 1.0)
    links.new(coords.outputs["Object"], ripple_map.inputs["Vector"])
    ripples = nodes.new("ShaderNodeTexNoise")
    ripples.inputs["Scale"].default_value = 3.0
    ripples.inputs["Detail"].default_value = 4.0
    ripples.inputs["Distortion"].default_value = 0.6
    links.new(ripple_map.outputs["Vector"], ripples.inputs["Vector"])
    bump_ripple = nodes.new("ShaderNodeBump")
    bump_ripple.inputs["Strength"].default_value = 0.5
    bump_ripple.inputs["Distance"].default_value = 0.01
    links.new(ripples.outputs["Fac"], bump_ripple.inputs["Height"])
    bump_grain = nodes.new("ShaderNodeBump")
    bump_grain.inputs["Strength"].default_value = 0.25
    bump_grain.inputs["Distance"].default_value = 0.002
    links.new(grain.outputs["Fac"], bump_grain.inputs["Height"])
    links.new(bump_ripple.outputs["Normal"], bump_grain.inputs["Normal"])
    links.new(bump_grain.outputs["Normal"], bsdf.inputs["Normal"])
    # Sparkle: a few ice crystals, each a tiny mirror turned its own way,
    # flash where they happen to face the sun.
    crystals = nodes.new("ShaderNodeTexVoronoi")
    crystals.inputs["Scale"].default_value = 110.0
    links.new(coords.outputs["Object"], crystals.inputs["Vector"])
    facet = nodes.new("ShaderNodeVectorMath")
    facet.operation = "MULTIPLY_ADD"
    facet.inputs[1].default_value = (2, 2, 2)
    # Many crystals stand steeply, so some catch the low sun.
    facet.inputs[2].default_value = (-1, -1, 0.3)
    links.new(crystals.outputs["Color"], facet.inputs[0])
    normal = nodes.new("ShaderNodeVectorMath")
    normal.operation = "NORMALIZE"
    links.new(facet.outputs[0], normal.inputs[0])
    glint = nodes.new("ShaderNodeBsdfGlossy")
    glint.inputs["Roughness"].default_value = 0.12
    glint.inputs["Color"].default_value = (1, 1, 1, 1)
    links.new(normal.outputs[0], glint.inputs["Normal"])
    # Only one crystal in a dozen is a mirror.
    cell_hash = nodes.new("ShaderNodeSeparateColor")
    links.new(crystals.outputs["Color"], cell_hash.inputs["Color"])
    rare = nodes.new("ShaderNodeMapRange")
    rare.inputs["From Min"].default_value = 0.8
    rare.inputs["From Max"].default_value = 0.801
    links.new(cell_hash.outputs["Red"], rare.inputs["Value"])
    # Far off the crystals are far smaller than a pixel: their flashes
    # would only speckle the horizon, so they fade out with distance.
    view = nodes.new("ShaderNodeCameraData")
    fade = nodes.new("ShaderNodeMapRange")
    fade.inputs["From Min"].default_value = 25.0
    fade.inputs["From Max"].default_value = 70.0
    fade.inputs["To Min"].default_value = 1.0
    fade.inputs["To Max"].default_value = 0.0
    links.new(view.outputs["View Distance"], fade.inputs["Value"])
    links.new(math_node(nodes, links, "MULTIPLY", rare.outputs["Result"], fade.outputs["Result"]), glint.inputs["Color"])
    add = nodes.new("ShaderNodeAddShader")
    links.new(bsdf.outputs["BSDF"], add.inputs[0])
    links.new(glint.outputs["BSDF"], add.inputs[1])
    links.new(add.outputs["Shader"], nodes["Material Output"].inputs["Surface"])
    return material


def icebergs(scene, rng):
    """Low tabular bergs frozen into the sea ice far off."""
    material, nodes, links, bsdf = studio.node_material("Ice")
    bsdf.inputs["Base Color"].default_value = (0.78, 0.85, 0.95, 1)
    # Seen from kilometres off the ice's blue glow is only a tint.
    bsdf.inputs["Subsurface"].default_value = 0.0
    bsdf.inputs["Roughness"].default_value = 0.4
    rocky = bpy.data.textures.new("Berg", "VORONOI")
    rocky.noise_scale = 2.0
    for _ in range(4):
        bpy.ops.mesh.primitive_cube_add(location=(rng.uniform(-250, 250), rng.uniform(700, 1100), 0))
        berg = bpy.context.active_object
        berg.scale = (rng.uniform(30, 90), rng.uniform(20, 40), rng.uniform(6, 14))
        sub = berg.modifiers.new("Sub", "SUBSURF")
        sub.levels = sub.render_levels = 4
        sub.subdivision_type = "SIMPLE"
        displace = berg.modifiers.new("Rough", "DISPLACE")
        displace.texture = rocky
        displace.strength = 3.0
        studio.assign(berg, material)


def sky(scene):
    scene.world.use_nodes = True
    nodes = scene.world.node_tree.nodes
    texture = nodes.new("ShaderNodeTexSky")
    texture.sky_type = "NISHITA"
    texture.sun_elevation = studio.radians(12)
    texture.sun_rotation = studio.radians(272)
    texture.air_density = 1.0
    texture.dust_density = 0.0
    texture.ozone_density = 2.5
    texture.sun_size = studio.radians(0.545)
    nodes["Background"].inputs["Strength"].default_value = 0.3
    # Dry polar air: a deeper blue than the standard atmosphere.
    deepen = nodes.new("ShaderNodeHueSaturation")
    deepen.inputs["Saturation"].default_value = 1.15
    links = scene.world.node_tree.links
    links.new(texture.outputs["Color"], deepen.inputs["Color"])
    links.new(deepen.outputs["Color"], nodes["Background"].inputs["Color"])


def haze(scene, colour, strength):
    """Aerial haze: distant birds and snow fade towards the pale horizon.
    Mixed in the compositor by the mist pass, before the grain; the sky
    itself (beyond all geometry) is left alone."""
    layer = scene.view_layers[0]
    layer.use_pass_mist = True
    layer.use_pass_z = True
    mist = scene.world.mist_settings
    mist.start, mist.depth, mist.falloff = 8.0, 250.0, "LINEAR"
    tree = scene.node_tree
    layers = tree.nodes["Render Layers"]
    link = next(l for l in tree.links if l.from_node == layers and l.from_socket.name == "Image")
    target = link.to_socket
    tree.links.remove(link)
    ground = tree.nodes.new("CompositorNodeMath")
    ground.operation = "LESS_THAN"
    ground.inputs[1].default_value = 1.0e5
    tree.links.new(layers.outputs["Depth"], ground.inputs[0])
    amount = tree.nodes.new("CompositorNodeMath")
    amount.operation = "MULTIPLY"
    tree.links.new(layers.outputs["Mist"], amount.inputs[0])
    tree.links.new(ground.outputs[0], amount.inputs[1])
    scaled = tree.nodes.new("CompositorNodeMath")
    scaled.operation = "MULTIPLY"
    scaled.inputs[1].default_value = strength
    tree.links.new(amount.outputs[0], scaled.inputs[0])
    mix = tree.nodes.new("CompositorNodeMixRGB")
    mix.inputs[2].default_value = (*colour, 1)
    tree.links.new(scaled.outputs[0], mix.inputs["Fac"])
    tree.links.new(layers.outputs["Image"], mix.inputs[1])
    tree.links.new(mix.outputs["Image"], target)


def cut_before_composite(tree):
    """Unlinks the image going into the output, so a lens effect can be put
    between: returns the socket it came from and the output node."""
    out = tree.nodes["Composite"]
    link = out.inputs["Image"].links[0]
    source = link.from_socket
    tree.links.remove(link)
    return source, out


def sparkle_glow(scene, threshold):
    """The lens spreads the brightest ice glints into small soft points, as
    in a photograph of snow in sunshine."""
    tree = scene.node_tree
    source, out = cut_before_composite(tree)
    glare = tree.nodes.new("CompositorNodeGlare")
    glare.glare_type = "FOG_GLOW"
    glare.quality = "HIGH"
    glare.threshold = threshold
    glare.size = 6
    glare.mix = 0.0
    tree.links.new(source, glare.inputs["Image"])
    tree.links.new(glare.outputs["Image"], out.inputs["Image"])


def vignette(scene, amount):
    """The lens darkens the corners of the frame a little."""
    tree = scene.node_tree
    source, out = cut_before_composite(tree)
    ellipse = tree.nodes.new("CompositorNodeEllipseMask")
    ellipse.width, ellipse.height = 1.1, 1.25
    soften = tree.nodes.new("CompositorNodeBlur")
    soften.use_relative = True
    soften.factor_x = soften.factor_y = 30.0  # per cent of the frame
    soften.filter_type = "GAUSS"
    tree.links.new(ellipse.outputs["Mask"], soften.inputs["Image"])
    level = tree.nodes.new("CompositorNodeMapRange")
    level.inputs["To Min"].default_value = 1.0 - amount
    tree.links.new(soften.outputs["Image"], level.inputs["Value"])
    darken = tree.nodes.new("CompositorNodeMixRGB")
    darken.blend_type = "MULTIPLY"
    tree.links.new(source, darken.inputs[1])
    tree.links.new(level.outputs["Value"], darken.inputs[2])
    tree.links.new(darken.outputs["Image"], out.inputs["Image"])


def colony(scene, rng):
    """Birds behind the foreground one, in small groups, more and smaller
    further off; returns where they stand, for their trails."""
    spots = []
    for _ in range(60):
        y = 2.0 + 60 * rng.random() ** 1.6
        x = rng.uniform(-0.6, 0.6) * (2.5 + 0.3 * y) + 0.5
        # Keep the near ground clear round the foreground birds.
        if abs(x) < 2.4 and y < 5.0:
            continue
        spots.append((x, y))
    # Huddles: birds pressed close together, facing much the same way.
    for cx, cy, count in ((-3.5, 14.0, 14), (3.0, 22.0, 18), (-1.0, 34.0, 24)):
        for _ in range(count):
            spots.append((cx + rng.gauss(0, 0.8), cy + rng.gauss(0, 1.0)))
    for _ in range(160):
        spots.append((rng.uniform(-40, 40), rng.uniform(60, 200)))
    spread = random.Random(17)
    behaviour = random.Random(23)
    for x, y in spots:
        chick = rng.random() < 0.15 and y < 40
        lying = not chick and y < 30 and rng.random() < 0.08
        pose = Pose(head_pitch=rng.choice((rng.uniform(-0.5, 0.3), rng.uniform(0.5, 1.2), rng.uniform(-0.2, 0.2))),
                    head_yaw=rng.uniform(-0.7, 0.7), chick=chick, fatness=rng.uniform(0.88, 1.12),
                    head_roll=rng.uniform(-0.3, 0.3))
        height = rng.uniform(0.45, 0.65) if chick else rng.uniform(0.88, 1.22)
        resolution = 0.015 if y < 15 else (0.025 if y < 60 else 0.05)
        lean, lift = rng.uniform(-0.05, 0.15), -0.015
        if lying:
            # Resting on its belly, head raised.
            lean, lift = rng.uniform(1.3, 1.45), 0.16 * height
            pose = Pose(head_pitch=rng.uniform(-1.3, -0.9), head_yaw=rng.uniform(-0.4, 0.4))
        # Now and then a bird holds its flippers well out, cooling off.
        flap = rng.uniform(0, 0.35)
        if spread.random() < 0.12:
            flap = spread.uniform(0.6, 1.0)
        heading = rng.uniform(-math.pi, math.pi)
        if 6 < y < 16 and not chick and not lying:
            heading, lean, pose = striking_pose(behaviour, heading, lean, pose)
        penguin(scene, (x, y, lift), height, heading, pose, resolution=resolution, lean=lean, flap=flap)
    return [spot for spot in spots if spot[1] < 45]


def striking_pose(chooser, heading, lean, pose):
    """Now and then a bird in the middle distance does something other than
    stand: it bends deep to preen its belly, stretches its neck and raises
    its bill to call, or stands with its back to the camera."""
    kind = chooser.random()
    if kind < 0.22:
        return heading, chooser.uniform(0.25, 0.4), Pose(head_pitch=chooser.uniform(1.3, 1.5),
                                                         head_yaw=chooser.choice((-1, 1)) * chooser.uniform(0.5, 0.9),
                                                         head_roll=chooser.uniform(-0.3, 0.3),
                                                         fatness=pose.fatness, stretch=-0.02)
    if kind < 0.4:
        return heading, chooser.uniform(-0.15, -0.06), Pose(head_pitch=chooser.uniform(-1.0, -0.7),
                                                            head_yaw=chooser.uniform(-0.2, 0.2),
                                                            fatness=pose.fatness * 0.95, stretch=0.05)
    if kind < 0.58:
        # Its back to the camera (which looks along +y), its head turned.
        return math.pi + chooser.uniform(-0.35, 0.35), lean, Pose(head_pitch=chooser.uniform(-0.1, 0.3),
                                                                  head_yaw=chooser.uniform(-0.8, 0.8),
                                                                  fatness=pose.fatness, stretch=-0.03)
    return heading, lean, pose


def main():
    scene = studio.empty_scene()
    rng = random.Random(5)
    sky(scene)
    MATERIALS["feathers"] = feather_material()
    MATERIALS["bill"] = bill_material()
    MATERIALS["down"] = down_material()
    MATERIALS["ruffle"] = bpy.data.textures.new("Ruffle", "CLOUDS")
    MATERIALS["ruffle"].noise_scale = 0.06
    MATERIALS["flipper"] = flipper_mesh()  # one shape shared by every bird
    MATERIALS["foot"] = plain_material("Foot", (0.02, 0.02, 0.022), 0.6)
    MATERIALS["claw"] = plain_material("Claw", (0.03, 0.027, 0.024), 0.35)
    MATERIALS["eye"] = eye_material()
    MATERIALS["tail"] = plain_material("Tail", tuple(SLATE), 0.55)

    penguin(scene, (0.0, 0.0, -0.01), 1.15, studio.radians(-78), Pose(head_pitch=0.08, head_yaw=0.35, head_roll=0.12),
            resolution=0.008, lean=-0.03, flap=0.12)
    # Two near birds, one turned away and one bent to preen its breast.
    penguin(scene, (-0.85, 2.8, -0.01), 1.1, studio.radians(160), Pose(head_pitch=0.2, head_yaw=-0.5),
            resolution=0.01)
    penguin(scene, (0.9, 3.9, -0.01), 1.05, studio.radians(60), Pose(head_pitch=1.1, head_yaw=0.5),
            resolution=0.01, lean=0.12)
    # Further off: a bird resting on its belly, and a chick in the gap
    # between the foreground bird and the preening one.
    penguin(scene, (0.8, 7.0, 0.17), 1.1, studio.radians(-115), Pose(head_pitch=-1.15, head_yaw=0.3),
            resolution=0.012, lean=1.38)
    penguin(scene, (0.68, 5.6, -0.01), 0.65, studio.radians(-50), Pose(head_pitch=0.1, chick=True),
            resolution=0.012)
    # In the gaps beside the foreground bird: one stretched up calling with
    # its bill to the sky, one bent double preening, one with its back
    # turned.
    penguin(scene, (1.3, 11.0, -0.015), 1.12, studio.radians(-95), Pose(head_pitch=-1.0, stretch=0.06, fatness=0.95),
            resolution=0.015, lean=-0.12)
    penguin(scene, (-1.0, 9.5, -0.015), 1.05, studio.radians(95),
            Pose(head_pitch=1.45, head_yaw=0.7, head_roll=0.3, stretch=-0.02), resolution=0.015, lean=0.35)
    penguin(scene, (-1.3, 14.5, -0.015), 1.1, studio.radians(170), Pose(head_yaw=0.6, stretch=-0.03),
            resolution=0.015)
    birds = [(0.0, 0.0), (-0.85, 2.8), (0.9, 3.9), (0.8, 7.0), (0.68, 5.6)] + colony(scene, rng)
    snow(scene, rng, birds)
    icebergs(scene, rng)

    studio.camera(scene, (-0.05, -5.0, 0.55), (0.1, 4.0, 0.95), 85, fstop=3.2, focus=5.0)
    scene.view_settings.exposure = -1.5
    scene.view_settings.look = "Medium High Contrast"
    scene.cycles.max_bounces = 8
    studio.film_grain(scene, 0.03)
    haze(scene, HAZE, 0.75)
    sparkle_glow(scene, 12.0)
    vignette(scene, 0.18)
    studio.render(scene, 200, 300, 384)


main()
