"""A desk in front of a dark chalkboard: a large monitor and, before it, an
open laptop, both showing the same slide about the arithmetic mean."""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import studio  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SLIDE_W, SLIDE_H = 1.6, 0.9  # the slide is built at 16:9 and scaled onto each screen


def box(scene, name, size, location, material, bevel=0.0, rotation=(0, 0, 0)):
    bpy.ops.mesh.primitive_cube_add(location=location, rotation=rotation)
    obj = bpy.context.active_object
    obj.name = name
    obj.scale = [s / 2 for s in size]
    bpy.ops.object.transform_apply(scale=True)
    if bevel:
        mod = obj.modifiers.new("Bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 3
    studio.assign(obj, material)
    return obj


def plain(name, colour, roughness=0.5, metallic=0.0, specular=0.5):
    material, _, _, bsdf = studio.node_material(name)
    bsdf.inputs["Base Color"].default_value = (*colour, 1)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Specular"].default_value = specular
    return material


def glow(name, colour, strength):
    material = bpy.data.materials.new(name)
    material.use_nodes = True
    nodes = material.node_tree.nodes
    nodes.remove(nodes["Principled BSDF"])
    emission = nodes.new("ShaderNodeEmission")
    emission.inputs["Color"].default_value = (*colour, 1)
    emission.inputs["Strength"].default_value = strength
    material.node_tree.links.new(emission.outputs[0], nodes["Material Output"].inputs["Surface"])
    return material


def text(collection, body, size, location, material, bold=False, align="LEFT"):
    curve = bpy.data.curves.new("Text", "FONT")
    curve.body = body
    curve.font = bpy.data.fonts.load(FONT_BOLD if bold else FONT, check_existing=True)
    curve.size = size
    curve.align_x = align
    obj = bpy.data.objects.new("Text", curve)
    obj.location = location
    collection.objects.link(obj)
    curve.materials.append(material)
    return obj


def slide():
    """The presentation slide, lying in the XY plane, centred on the origin."""
    collection = bpy.data.collections.new("Slide")
    paper = glow("Slide paper", (0.93, 0.94, 0.96), 1.4)
    ink = glow("Slide ink", (0.05, 0.09, 0.22), 1.0)
    accent = glow("Slide accent", (0.85, 0.32, 0.08), 1.0)
    bars = glow("Slide bars", (0.16, 0.42, 0.78), 1.0)
    grey = glow("Slide grey", (0.12, 0.13, 0.16), 1.0)

    bpy.ops.mesh.primitive_plane_add(size=1)
    page = bpy.context.active_object
    page.scale = (SLIDE_W, SLIDE_H, 1)
    studio.assign(page, paper)
    bpy.context.scene.collection.objects.unlink(page)
    collection.objects.link(page)

    z = 0.001
    left = -SLIDE_W / 2 + 0.09
    band = bpy.data.meshes.new("Band")
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=0.5)
    bm.to_mesh(band)
    bm.free()
    title_band = bpy.data.objects.new("Title band", band)
    title_band.location = (0, SLIDE_H / 2 - 0.03, z)
    title_band.scale = (SLIDE_W, 0.06, 1)
    title_band.data.materials.append(accent)
    collection.objects.link(title_band)

    text(collection, "Середнє арифметичне", 0.11, (left, 0.23, z), ink, bold=True)
    text(collection, "x̄ = (a + b + c + d) / 4", 0.085, (left, 0.06, z), ink)
    text(collection, "a = 2,  b = 4,  c = 5,  d = 9", 0.062, (left, -0.09, z), ink)
    text(collection, "x̄ = 20 / 4 = 5", 0.065, (left, -0.22, z), accent, bold=True)
    text(collection, "Обчислення", 0.05, (left, -0.36, z), grey)

    # A small bar chart with the mean drawn across it.
    base_x, base_y = 0.28, -0.3
    for i, value in enumerate((2, 4, 5, 9)):
        bpy.ops.mesh.primitive_plane_add(size=1)
        bar = bpy.context.active_object
        height = 0.052 * value
        bar.scale = (0.075, height, 1)
        bar.location = (base_x + i * 0.11, base_y + height / 2, z)
        studio.assign(bar, bars)
        bpy.context.scene.collection.objects.unlink(bar)
        collection.objects.link(bar)
        label = text(collection, "abcd"[i], 0.045, (base_x + i * 0.11, base_y - 0.06, z), grey,
                     align="CENTER")
    bpy.ops.mesh.primitive_plane_add(size=1)
    mean_line = bpy.context.active_object
    mean_line.scale = (0.46, 0.008, 1)
    mean_line.location = (base_x + 0.165, base_y + 0.052 * 5, 2 * z)
    studio.assign(mean_line, accent)
    bpy.context.scene.collection.objects.unlink(mean_line)
    collection.objects.link(mean_line)
    return collection


def show_slide(scene, collection, centre, width, rotation, name):
    holder = bpy.data.objects.new(name, None)
    holder.instance_type = "COLLECTION"
    holder.instance_collection = collection
    holder.location = centre
    holder.rotation_euler = rotation
    holder.scale = (width / SLIDE_W,) * 3
    scene.collection.objects.link(holder)
    return holder


def screen_glass():
    """A faint glossy coating over each screen, so it reflects the room."""
    material, nodes, links, bsdf = studio.node_material("Screen coating")
    nodes.remove(bsdf)
    clear = nodes.new("ShaderNodeBsdfTransparent")
    gloss = nodes.new("ShaderNodeBsdfGlossy")
    gloss.inputs["Roughness"].default_value = 0.15
    fresnel = nodes.new("ShaderNodeFresnel")
    fresnel.inputs["IOR"].default_value = 1.5
    mix = nodes.new("ShaderNodeMixShader")
    links.new(fresnel.outputs[0], mix.inputs["Fac"])
    links.new(clear.outputs[0], mix.inputs[1])
    links.new(gloss.outputs[0], mix.inputs[2])
    links.new(mix.outputs[0], nodes["Material Output"].inputs["Surface"])
    return material


def wood():
    material, nodes, links, bsdf = studio.node_material("Oak veneer")
    coords = nodes.new("ShaderNodeTexCoord")
    # Veneer grain: noise drawn out along the length of the board, so it
    # breaks into long, uneven streaks rather than regular stripes.
    streaks = nodes.new("ShaderNodeMapping")
    streaks.inputs["Scale"].default_value = (0.6, 45.0, 1.0)
    links.new(coords.outputs["Object"], streaks.inputs["Vector"])
    grain = nodes.new("ShaderNodeTexNoise")
    grain.inputs["Scale"].default_value = 3.0
    grain.inputs["Detail"].default_value = 10.0
    grain.inputs["Roughness"].default_value = 0.6
    grain.inputs["Distortion"].default_value = 0.3
    links.new(streaks.outputs["Vector"], grain.inputs["Vector"])
    figure = nodes.new("ShaderNodeTexNoise")
    figure.inputs["Scale"].default_value = 2.0
    figure.inputs["Detail"].default_value = 3.0
    links.new(coords.outputs["Object"], figure.inputs["Vector"])
    blend = nodes.new("ShaderNodeMix")
    blend.data_type = "FLOAT"
    blend.inputs["Factor"].default_value = 0.35
    links.new(grain.outputs["Fac"], blend.inputs["A"])
    links.new(figure.outputs["Fac"], blend.inputs["B"])
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].position = 0.35
    ramp.color_ramp.elements[1].position = 0.65
    ramp.color_ramp.elements[0].color = (0.1, 0.048, 0.02, 1)
    ramp.color_ramp.elements[1].color = (0.22, 0.115, 0.052, 1)
    links.new(blend.outputs["Result"], ramp.inputs["Fac"])
    links.new(ramp.outputs["Color"], bsdf.inputs["Base Color"])
    # The lacquer is worn a little where hands rest.
    sheen = nodes.new("ShaderNodeMapRange")
    sheen.inputs["To Min"].default_value = 0.22
    sheen.inputs["To Max"].default_value = 0.42
    links.new(figure.outputs["Fac"], sheen.inputs["Value"])
    links.new(sheen.outputs["Result"], bsdf.inputs["Roughness"])
    bsdf.inputs["Clearcoat"].default_value = 0.3
    pores = nodes.new("ShaderNodeTexNoise")
    pores.inputs["Scale"].default_value = 400.0
    links.new(streaks.outputs["Vector"], pores.inputs["Vector"])
    bump = nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.06
    links.new(pores.outputs["Fac"], bump.inputs["Height"])
    links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    return material


def chalkboard():
    material, nodes, links, bsdf = studio.node_material("Chalkboard")
    smudge = nodes.new("ShaderNodeTexNoise")
    smudge.inputs["Scale"].default_value = 1.6
    smudge.inputs["Detail"].default_value = 10.0
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].position = 0.35
    ramp.color_ramp.elements[0].color = (0.008, 0.011, 0.010, 1)
    ramp.color_ramp.elements[1].position = 0.75
    ramp.color_ramp.elements[1].color = (0.026, 0.032, 0.03, 1)
    links.new(smudge.outputs["Fac"], ramp.inputs["Fac"])
    links.new(ramp.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.75
    return material


def monitor(scene, collection, black, coating):
    width, height = 0.66, 0.375
    centre = Vector((0.04, 0.22, 1.15))
    box(scene, "Monitor body", (width + 0.02, 0.03, height + 0.02), centre + Vector((0, 0.018, 0)),
        black, bevel=0.004)
    box(scene, "Monitor chin", (width + 0.02, 0.031, 0.025), centre + Vector((0, 0.018, -height / 2 - 0.02)),
        black, bevel=0.004)
    box(scene, "Monitor neck", (0.06, 0.025, 0.32), (centre.x, centre.y + 0.06, 0.91), black, bevel=0.005)
    box(scene, "Monitor foot", (0.26, 0.18, 0.012), (centre.x, centre.y + 0.04, 0.756), black,
        bevel=0.005)
    show_slide(scene, collection, centre + Vector((0, -0.0035, 0)), width - 0.012,
               (math.pi / 2, 0, 0), "Monitor slide")
    bpy.ops.mesh.primitive_plane_add(size=1, location=centre + Vector((0, -0.005, 0)),
                                     rotation=(math.pi / 2, 0, 0))
    glass = bpy.context.active_object
    glass.scale = (width, height, 1)
    studio.assign(glass, coating)


def laptop(scene, collection, aluminium, black, keys, coating):
    base_w, base_d = 0.33, 0.225
    origin = Vector((-0.1, -0.2, 0.75))
    turn = math.radians(8)
    parts = []
    parts.append(box(scene, "Laptop base", (base_w, base_d, 0.016),
                     origin + Vector((0, 0, 0.009)), aluminium, bevel=0.004))
    # Key caps in rows, set into the top of the base.
    bpy.ops.mesh.primitive_cube_add(location=origin + Vector((-0.136, 0.07, 0.0175)))
    key = bpy.context.active_object
    key.scale = (0.0075, 0.0072, 0.0012)
    bpy.ops.object.transform_apply(scale=True)
    rows = key.modifiers.new("Columns", "ARRAY")
    rows.count = 14
    rows.relative_offset_displace = (1.3, 0, 0)
    columns = key.modifiers.new("Rows", "ARRAY")
    columns.count = 5
    columns.relative_offset_displace = (0, -1.35, 0)
    studio.assign(key, keys)
    parts.append(key)
    box(scene, "Touchpad", (0.1, 0.062, 0.0008), origin + Vector((0, -0.07, 0.0172)), black)
    parts.append(bpy.context.active_object)

    # The lid, hinged at the back edge and opened to about 110 degrees.
    hinge = bpy.data.objects.new("Hinge", None)
    scene.collection.objects.link(hinge)
    hinge.location = origin + Vector((0, base_d / 2 - 0.004, 0.017))
    hinge.rotation_euler = (math.radians(-20), 0, 0)
    lid = box(scene, "Laptop lid", (base_w, 0.007, 0.215), (0, 0.0035, 0.1075), aluminium,
              bevel=0.003)
    lid.parent = hinge
    bezel = box(scene, "Laptop bezel", (base_w - 0.004, 0.001, 0.211), (0, -0.0004, 0.1075), black)
    bezel.parent = hinge
    holder = show_slide(scene, collection, (0, -0.0012, 0.111), 0.29, (math.pi / 2, 0, 0),
                        "Laptop slide")
    holder.parent = hinge
    bpy.ops.mesh.primitive_plane_add(size=1, location=(0, -0.0016, 0.111), rotation=(math.pi / 2, 0, 0))
    glass = bpy.context.active_object
    glass.scale = (0.29, 0.165, 1)
    studio.assign(glass, coating)
    glass.parent = hinge
    parts.append(hinge)

    root = bpy.data.objects.new("Laptop", None)
    scene.collection.objects.link(root)
    root.location = origin
    for part in parts:
        part.parent = root
        part.location -= origin
    root.rotation_euler = (0, 0, turn)


def mug(scene):
    bpy.ops.mesh.primitive_cylinder_add(vertices=48, radius=0.042, depth=0.1,
                                        location=(0.43, -0.12, 0.80))
    cup = bpy.context.active_object
    solid = cup.modifiers.new("Wall", "SOLIDIFY")
    solid.thickness = 0.004
    bevel = cup.modifiers.new("Round", "BEVEL")
    bevel.width = 0.002
    bevel.segments = 2
    # Open the top by removing the upper cap.
    bpy.ops.object.mode_set(mode="EDIT")
    bm = bmesh.from_edit_mesh(cup.data)
    for face in bm.faces:
        if face.normal.z > 0.9:
            bm.faces.remove(face)
            break
    bmesh.update_edit_mesh(cup.data)
    bpy.ops.object.mode_set(mode="OBJECT")
    bpy.ops.object.shade_smooth()
    ceramic = plain("Ceramic", (0.75, 0.72, 0.66), roughness=0.12)
    studio.assign(cup, ceramic)
    bpy.ops.mesh.primitive_torus_add(major_radius=0.026, minor_radius=0.006,
                                     location=(0.475, -0.12, 0.805), rotation=(math.pi / 2, 0, 0))
    handle = bpy.context.active_object
    handle.scale = (0.8, 1.0, 1.0)
    bpy.ops.object.shade_smooth()
    studio.assign(handle, ceramic)
    bpy.ops.mesh.primitive_cylinder_add(vertices=48, radius=0.037, depth=0.002,
                                        location=(0.43, -0.12, 0.83))
    studio.assign(bpy.context.active_object, plain("Coffee", (0.03, 0.012, 0.005), roughness=0.05))


def chalk_writing(scene):
    """Half-erased chalk on the board from the last lesson."""
    material, nodes, links, bsdf = studio.node_material("Chalk dust")
    bsdf.inputs["Base Color"].default_value = (0.45, 0.46, 0.45, 1)
    bsdf.inputs["Roughness"].default_value = 1.0
    rub = nodes.new("ShaderNodeTexNoise")
    rub.inputs["Scale"].default_value = 14.0
    rub.inputs["Detail"].default_value = 12.0
    strokes = nodes.new("ShaderNodeValToRGB")
    strokes.color_ramp.elements[0].position = 0.42
    strokes.color_ramp.elements[1].position = 0.75
    strokes.color_ramp.elements[1].color = (0.7, 0.7, 0.7, 1)
    links.new(rub.outputs["Fac"], strokes.inputs["Fac"])
    clear = nodes.new("ShaderNodeBsdfTransparent")
    mix = nodes.new("ShaderNodeMixShader")
    links.new(strokes.outputs["Color"], mix.inputs["Fac"])
    links.new(clear.outputs[0], mix.inputs[1])
    links.new(bsdf.outputs[0], mix.inputs[2])
    links.new(mix.outputs[0], nodes["Material Output"].inputs["Surface"])
    board = bpy.data.collections.new("Chalk")
    scene.collection.children.link(board)
    for body, size, x, z in (("x̄ = (a + b + c + d) : 4", 0.16, -1.35, 1.72),
                             ("a = 2   b = 4   c = 5   d = 9", 0.11, -1.35, 1.5),
                             ("x̄ = 5", 0.13, 0.75, 1.78)):
        writing = text(board, body, size, (x, 1.178, z), material)
        writing.rotation_euler = (math.pi / 2, 0, 0)


def desk_things(scene):
    paper = plain("Paper", (0.6, 0.6, 0.57), roughness=0.7)
    cover = plain("Notebook cover", (0.06, 0.09, 0.16), roughness=0.5)
    box(scene, "Notebook", (0.15, 0.21, 0.008), (-0.52, -0.14, 0.754), cover, bevel=0.002,
        rotation=(0, 0, 0.35))
    box(scene, "Sheets", (0.205, 0.29, 0.0012), (0.3, -0.3, 0.7507), paper, rotation=(0, 0, -0.12))
    bpy.ops.mesh.primitive_cylinder_add(vertices=16, radius=0.004, depth=0.14,
                                        location=(0.33, -0.32, 0.755), rotation=(0, math.pi / 2, 0.5))
    studio.assign(bpy.context.active_object, plain("Pen", (0.02, 0.05, 0.2), roughness=0.2))
    # The mouse beside the laptop.
    bpy.ops.mesh.primitive_uv_sphere_add(radius=1, location=(0.17, -0.2, 0.762))
    mouse = bpy.context.active_object
    mouse.scale = (0.029, 0.05, 0.016)
    bpy.ops.object.shade_smooth()
    studio.assign(mouse, plain("Mouse", (0.02, 0.02, 0.022), roughness=0.3))
    # Cable from the monitor foot off the back of the desk.
    curve = bpy.data.curves.new("Cable", "CURVE")
    curve.dimensions = "3D"
    curve.bevel_depth = 0.0035
    spline = curve.splines.new("BEZIER")
    spline.bezier_points.add(2)
    for point, co in zip(spline.bezier_points, ((0.06, 0.33, 0.76), (0.3, 0.42, 0.753), (0.5, 0.48, 0.6))):
        point.co = co
        point.handle_left_type = point.handle_right_type = "AUTO"
    cable = bpy.data.objects.new("Cable", curve)
    scene.collection.objects.link(cable)
    curve.materials.append(plain("Cable", (0.01, 0.01, 0.01), roughness=0.45))


def room(scene):
    board_mat = chalkboard()
    frame = plain("Aluminium frame", (0.6, 0.6, 0.62), roughness=0.35, metallic=1.0)
    wall = plain("Wall paint", (0.3, 0.29, 0.27), roughness=0.8)
    box(scene, "Wall", (8, 0.1, 4), (0, 1.25, 1.5), wall)
    box(scene, "Board", (3.2, 0.02, 1.2), (0, 1.19, 1.45), board_mat)
    for z in (0.84, 2.06):
        box(scene, "Board rail", (3.24, 0.04, 0.03), (0, 1.18, z), frame, bevel=0.005)
    for x in (-1.61, 1.61):
        box(scene, "Board side", (0.03, 0.04, 1.25), (x, 1.18, 1.45), frame, bevel=0.005)
    box(scene, "Chalk tray", (3.2, 0.07, 0.012), (0, 1.15, 0.835), frame)
    box(scene, "Chalk", (0.08, 0.011, 0.011), (-0.6, 1.14, 0.847), plain("Chalk", (0.9, 0.9, 0.88), 0.9),
        rotation=(0, 0, 0.2))
    box(scene, "Floor", (10, 10, 0.02), (0, 0, -0.01), plain("Floor", (0.12, 0.11, 0.1), 0.6))

    desk = wood()
    metal = plain("Desk frame", (0.05, 0.05, 0.055), roughness=0.4, metallic=1.0)
    box(scene, "Desk top", (1.7, 0.85, 0.03), (0, 0.05, 0.735), desk, bevel=0.003)
    for x in (-0.8, 0.8):
        for y in (-0.32, 0.42):
            box(scene, "Desk leg", (0.04, 0.04, 0.72), (x, y, 0.36), metal)


def main():
    scene = studio.empty_scene()
    scene.world.use_nodes = True
    scene.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.02, 0.022, 0.025, 1)
    slide_collection = slide()
    black = plain("Black plastic", (0.012, 0.012, 0.013), roughness=0.35)
    aluminium = plain("Anodised aluminium", (0.55, 0.56, 0.58), roughness=0.3, metallic=1.0)
    keys = plain("Key caps", (0.02, 0.02, 0.022), roughness=0.5)
    coating = screen_glass()
    room(scene)
    monitor(scene, slide_collection, black, coating)
    laptop(scene, slide_collection, aluminium, black, keys, coating)
    mug(scene)
    desk_things(scene)
    chalk_writing(scene)
    # A tall window off to the left and a soft ceiling fixture.
    studio.area_light(scene, "Window", (-2.4, -0.6, 1.9), (0, 0.2, 0.9), 1.5, 380,
                      (1.0, 0.96, 0.9), size_y=2.0)
    studio.area_light(scene, "Ceiling", (0.6, -0.8, 2.9), (0, 0.3, 0.8), 1.2, 150, (1.0, 0.9, 0.78))
    studio.camera(scene, (0.42, -1.35, 1.22), (-0.02, 0.25, 0.98), 35, fstop=2.8, focus=1.45)
    scene.view_settings.exposure = -0.6
    scene.cycles.max_bounces = 8
    studio.film_grain(scene, 0.03)
    studio.render(scene, 1600, 1200, 192)


main()
