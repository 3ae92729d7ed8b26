"""Emperor penguins on snow-covered sea ice under a clear sky: one tall bird
in the foreground, a loose group behind it, a low sun."""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import studio  # noqa: E402

# Body profile of an emperor penguin, metres: height, half-width, half-depth,
# forward shift of the section centre. The head leans forward over the chest.
PROFILE = [
    (0.00, 0.08, 0.07, 0.00),
    (0.04, 0.18, 0.16, 0.02),
    (0.14, 0.235, 0.22, 0.045),
    (0.28, 0.25, 0.24, 0.06),
    (0.45, 0.23, 0.22, 0.055),
    (0.62, 0.19, 0.175, 0.035),
    (0.75, 0.14, 0.13, 0.02),
    (0.84, 0.098, 0.1, 0.035),
    (0.92, 0.1, 0.108, 0.05),
    (0.99, 0.092, 0.1, 0.062),
    (1.04, 0.074, 0.084, 0.068),
    (1.08, 0.045, 0.055, 0.068),
    (1.10, 0.0, 0.0, 0.068),
]


def smoothstep(a, b, x):
    t = max(0.0, min(1.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def lerp_profile(z):
    for low, high in zip(PROFILE, PROFILE[1:]):
        if low[0] <= z <= high[0]:
            t = (z - low[0]) / (high[0] - low[0])
            t = t * t * (3 - 2 * t) if high is PROFILE[-1] else t
            return [a + (b - a) * t for a, b in zip(low, high)]
    return list(PROFILE[-1])


def plumage(z, angle):
    """Feather colour at a height and an angle around the body (0 = front)."""
    black = (0.012, 0.013, 0.016)
    white = (0.78, 0.78, 0.76)
    yellow = (0.85, 0.55, 0.12)
    pale = (0.86, 0.78, 0.55)
    front = math.cos(angle)
    # White front below the neck, bordered sharply by the black back.
    belly = smoothstep(0.05, 0.28, front) * (1 - smoothstep(0.80, 0.86, z)) * smoothstep(0.02, 0.08, z)
    # Pale yellow upper breast fading into the white.
    breast = smoothstep(0.6, 0.82, z) * belly * 0.8
    # The bright ear patch behind the eye, on both sides.
    side = abs(math.sin(angle))
    ear = smoothstep(0.84, 0.88, z) * (1 - smoothstep(0.93, 0.96, z)) * smoothstep(0.7, 0.9, side) * (
        1 - smoothstep(0.0, 0.3, -front)) * (1 - smoothstep(0.35, 0.6, front))
    # The patches run down the sides of the neck and meet in a thin wash on the throat.
    ear_neck = smoothstep(0.80, 0.86, z) * (1 - smoothstep(0.88, 0.92, z)) * smoothstep(0.3, 0.7, side) * (
        smoothstep(-0.2, 0.4, front)) * 0.9
    ear_neck = max(ear_neck, smoothstep(0.76, 0.84, z) * (1 - smoothstep(0.84, 0.88, z)) * smoothstep(0.5, 0.9, front) * 0.45)
    colour = [b + (w - b) * belly for b, w in zip(black, white)]
    colour = [c + (p - c) * breast for c, p in zip(colour, pale)]
    patch = max(ear, ear_neck)
    return [c + (y - c) * patch for c, y in zip(colour, yellow)]


def penguin_body(name):
    bm = bmesh.new()
    colours = bm.loops.layers.color.new("plumage")
    rings, around = 44, 40
    grid = []
    for i in range(rings + 1):
        z = PROFILE[-1][0] * i / rings
        _, half_w, half_d, shift = lerp_profile(z)
        ring = []
        for k in range(around):
            a = 2 * math.pi * k / around
            # Slightly flatter back than belly.
            depth = half_d * (1.0 if math.cos(a) > 0 else 0.92)
            ring.append(bm.verts.new((half_w * math.sin(a), -shift - depth * math.cos(a), z)))
        grid.append(ring)
    faces = []
    for i in range(rings):
        for k in range(around):
            n = (k + 1) % around
            faces.append((bm.faces.new((grid[i][k], grid[i][n], grid[i + 1][n], grid[i + 1][k])), i))
    bottom = bm.faces.new(list(reversed(grid[0])))
    for face, i in faces:
        for loop in face.loops:
            v = loop.vert
            z = v.co.z
            _, _, _, shift = lerp_profile(z)
            angle = math.atan2(v.co.x, -(v.co.y + shift))
            loop[colours] = (*plumage(z, angle), 1.0)
    for loop in bottom.loops:
        loop[colours] = (0.02, 0.02, 0.02, 1)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    obj = bpy.data.objects.new(name, mesh)
    obj.modifiers.new("Smooth", "SUBSURF").levels = 2
    return obj


def beak(name):
    """Long, down-curved bill; the lower mandible carries the orange stripe."""
    bm = bmesh.new()
    colours = bm.loops.layers.color.new("plumage")
    steps, around = 14, 12
    grid = []
    for i in range(steps + 1):
        t = i / steps
        r = 0.026 * (1 - t) ** 0.8 + 0.002
        centre = Vector((0, -0.13 * t - 0.02, -0.026 * t * t))
        ring = [bm.verts.new(centre + Vector((r * 0.8 * math.sin(2 * math.pi * k / around), 0,
                                              r * 0.7 * math.cos(2 * math.pi * k / around))))
                for k in range(around)]
        grid.append(ring)
    for i in range(steps):
        for k in range(around):
            n = (k + 1) % around
            face = bm.faces.new((grid[i][k], grid[i][n], grid[i + 1][n], grid[i + 1][k]))
            for loop in face.loops:
                lower = loop.vert.co.z < -0.026 * ((-loop.vert.co.y - 0.02) / 0.13) ** 2 - 0.007
                stripe = lower and -loop.vert.co.y < 0.12
                loop[colours] = (0.9, 0.42, 0.1, 1) if stripe else (0.015, 0.015, 0.015, 1)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    return bpy.data.objects.new(name, mesh)


def feather_material():
    material, nodes, links, bsdf = studio.node_material("Feathers")
    colour = nodes.new("ShaderNodeVertexColor")
    colour.layer_name = "plumage"
    links.new(colour.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.55
    bsdf.inputs["Specular"].default_value = 0.35
    bsdf.inputs["Sheen"].default_value = 0.3
    # Short overlapping feathers: fine, stretched noise as a bump.
    coords = nodes.new("ShaderNodeTexCoord")
    mapping = nodes.new("ShaderNodeMapping")
    mapping.inputs["Scale"].default_value = (260, 260, 90)
    noise = nodes.new("ShaderNodeTexNoise")
    noise.inputs["Detail"].default_value = 4
    links.new(coords.outputs["Object"], mapping.inputs["Vector"])
    links.new(mapping.outputs["Vector"], noise.inputs["Vector"])
    bump = nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.4
    bump.inputs["Distance"].default_value = 0.003
    links.new(noise.outputs["Fac"], bump.inputs["Height"])
    links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    return material


def flipper(name, side):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=24, ring_count=16, radius=1.0)
    obj = bpy.context.active_object
    obj.name = name
    obj.scale = (0.016, 0.065, 0.29)
    obj.location = (side * 0.228, -0.0, 0.52)
    obj.rotation_euler = (studio.radians(8), side * studio.radians(-6), 0)
    bpy.ops.object.shade_smooth()
    return obj


def penguin(scene, location, height, heading, feathers, dark, bill_down=0.0):
    parts = []
    body = penguin_body("Penguin")
    scene.collection.objects.link(body)
    ruffle = body.modifiers.new("Ruffled feathers", "DISPLACE")
    ruffle.texture = RUFFLE
    ruffle.strength = 0.006
    parts.append(body)
    bill = beak("Beak")
    scene.collection.objects.link(bill)
    bill.location = (0, -0.16, 1.0)
    bill.rotation_euler = (studio.radians(-12 - bill_down), 0, 0)
    parts.append(bill)
    for side in (-1, 1):
        fl = flipper("Flipper", side)
        studio.assign(fl, dark)
        parts.append(fl)
        bpy.ops.mesh.primitive_uv_sphere_add(segments=12, ring_count=8, radius=0.009,
                                             location=(side * 0.062, -0.135, 1.0))
        eye = bpy.context.active_object
        studio.assign(eye, dark)
        parts.append(eye)
        bpy.ops.mesh.primitive_uv_sphere_add(segments=16, ring_count=8, radius=1,
                                             location=(side * 0.07, -0.06, 0.012))
        foot = bpy.context.active_object
        foot.scale = (0.045, 0.075, 0.018)
        studio.assign(foot, dark)
        parts.append(foot)
    studio.assign(body, feathers)
    studio.assign(bill, feathers)
    root = bpy.data.objects.new("Penguin root", None)
    scene.collection.objects.link(root)
    for part in parts:
        part.parent = root
    root.location = location
    root.scale = (height / 1.1,) * 3
    root.rotation_euler = (LEAN.uniform(-0.06, 0.04), LEAN.uniform(-0.04, 0.04), heading)
    return root


LEAN = random.Random(17)
RUFFLE = None


def snow(scene):
    bpy.ops.mesh.primitive_plane_add(size=400, location=(0, 0, 0))
    ground = bpy.context.active_object
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.subdivide(number_cuts=200)
    bpy.ops.object.mode_set(mode="OBJECT")
    drifts = bpy.data.textures.new("Drifts", "CLOUDS")
    drifts.noise_scale = 6.0
    displace = ground.modifiers.new("Drifts", "DISPLACE")
    displace.texture = drifts
    displace.strength = 0.5
    displace.mid_level = 0.5

    material, nodes, links, bsdf = studio.node_material("Snow")
    bsdf.inputs["Base Color"].default_value = (0.8, 0.84, 0.9, 1)
    bsdf.inputs["Subsurface"].default_value = 0.25
    bsdf.inputs["Subsurface Radius"].default_value = (0.4, 0.6, 1.0)
    bsdf.inputs["Subsurface Color"].default_value = (0.8, 0.9, 1.0, 1)
    bsdf.inputs["Roughness"].default_value = 0.55
    # Wind-packed crust with footprints and tiny ice crystals.
    coords = nodes.new("ShaderNodeTexCoord")
    fine = nodes.new("ShaderNodeTexNoise")
    fine.inputs["Scale"].default_value = 60
    fine.inputs["Detail"].default_value = 8
    # Sastrugi: ridges carved by the wind, long in one direction.
    wind = nodes.new("ShaderNodeMapping")
    wind.inputs["Rotation"].default_value = (0, 0, 0.6)
    wind.inputs["Scale"].default_value = (0.6, 4.0, 1.0)
    links.new(coords.outputs["Object"], wind.inputs["Vector"])
    coarse = nodes.new("ShaderNodeTexNoise")
    coarse.inputs["Scale"].default_value = 2.5
    coarse.inputs["Detail"].default_value = 6
    coarse.inputs["Distortion"].default_value = 0.4
    links.new(coords.outputs["Object"], fine.inputs["Vector"])
    links.new(wind.outputs["Vector"], coarse.inputs["Vector"])
    add = nodes.new("ShaderNodeMath")
    add.operation = "MULTIPLY_ADD"
    add.inputs[1].default_value = 1.0
    links.new(coarse.outputs["Fac"], add.inputs[0])
    links.new(fine.outputs["Fac"], add.inputs[2])
    bump = nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.9
    links.new(add.outputs["Value"], bump.inputs["Height"])
    links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    studio.assign(ground, material)


def icebergs(scene, rng):
    """Low tabular bergs and pressure ridges on the horizon."""
    material, nodes, links, bsdf = studio.node_material("Ice")
    bsdf.inputs["Base Color"].default_value = (0.78, 0.85, 0.95, 1)
    bsdf.inputs["Subsurface"].default_value = 0.4
    bsdf.inputs["Subsurface Color"].default_value = (0.55, 0.75, 1.0, 1)
    bsdf.inputs["Roughness"].default_value = 0.4
    rocky = bpy.data.textures.new("Berg", "VORONOI")
    rocky.noise_scale = 1.2
    for i in range(7):
        x = rng.uniform(-90, 90)
        bpy.ops.mesh.primitive_cube_add(location=(x, rng.uniform(140, 190), 0))
        berg = bpy.context.active_object
        berg.scale = (rng.uniform(8, 25), rng.uniform(5, 10), rng.uniform(2.5, 6))
        sub = berg.modifiers.new("Sub", "SUBSURF")
        sub.levels = sub.render_levels = 4
        sub.subdivision_type = "SIMPLE"
        displace = berg.modifiers.new("Rough", "DISPLACE")
        displace.texture = rocky
        displace.strength = 1.2
        studio.assign(berg, material)


def sky(scene):
    scene.world.use_nodes = True
    nodes = scene.world.node_tree.nodes
    texture = nodes.new("ShaderNodeTexSky")
    texture.sky_type = "NISHITA"
    texture.sun_elevation = studio.radians(19)
    texture.sun_rotation = studio.radians(72)
    texture.air_density = 1.0
    texture.dust_density = 0.0
    texture.ozone_density = 2.0
    texture.sun_size = studio.radians(0.6)
    background = nodes["Background"]
    background.inputs["Strength"].default_value = 0.3
    # Polar air is dry and clean: a deeper blue than the standard atmosphere.
    deepen = nodes.new("ShaderNodeHueSaturation")
    deepen.inputs["Saturation"].default_value = 1.5
    links = scene.world.node_tree.links
    links.new(texture.outputs["Color"], deepen.inputs["Color"])
    links.new(deepen.outputs["Color"], background.inputs["Color"])


def main():
    scene = studio.empty_scene()
    rng = random.Random(5)
    sky(scene)
    snow(scene)
    icebergs(scene, rng)
    global RUFFLE
    RUFFLE = bpy.data.textures.new("Ruffle", "CLOUDS")
    RUFFLE.noise_scale = 0.06
    feathers = feather_material()
    dark, _, _, dark_bsdf = studio.node_material("Dark skin")
    dark_bsdf.inputs["Base Color"].default_value = (0.015, 0.015, 0.017, 1)
    dark_bsdf.inputs["Roughness"].default_value = 0.45

    penguin(scene, (0, 0, -0.02), 1.18, studio.radians(-18), feathers, dark)
    group = [(-1.3, 4.5), (1.2, 5.5), (2.0, 8.0), (-2.4, 9.5), (-0.5, 11.0), (3.0, 12.5),
             (-3.6, 14.0), (0.9, 15.5), (-1.6, 18.0), (2.2, 20.0), (4.3, 23.0), (-4.4, 24.0),
             (0.2, 26.0), (-2.6, 29.0), (3.1, 31.0), (-0.9, 34.0), (1.6, 36.0), (-3.3, 38.0),
             (4.8, 40.0), (0.4, 43.0), (-5.0, 45.0), (2.7, 47.0), (-1.9, 50.0), (6.0, 52.0)]
    for x, y in group:
        penguin(scene, (x, y, -0.03), rng.uniform(0.95, 1.15), rng.uniform(-2.5, 2.5),
                feathers, dark, bill_down=rng.uniform(-5, 25))
    studio.camera(scene, (0.4, -6.2, 0.7), (0, 4.0, 0.95), 85, fstop=2.8, focus=6.25)
    scene.view_settings.exposure = -1.0
    scene.view_settings.look = "Medium High Contrast"
    scene.cycles.max_bounces = 8
    studio.film_grain(scene, 0.03)
    studio.render(scene, 200, 300, 256)


main()
