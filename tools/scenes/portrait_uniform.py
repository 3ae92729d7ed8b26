"""The dark high-collared tunic: its body, collar, stars, buttons and pockets."""

import math

import bmesh
import bpy
import numpy as np
from mathutils import Vector

import studio
from portrait_head import capsule, ellipsoid, field_mesh, gradient, mirrored, smin, surface
from portrait_materials import facing_material, metal_material, ribbon_material
from studio import smoothstep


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
