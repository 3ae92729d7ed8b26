"""Shared set-up for the picture scenes: Cycles on the CPU, output path and
size from the command line, and a few material helpers.

Run a scene as
    blender -b --factory-startup -P scene.py -- out.png [--scale S] [--samples N]
The scene renders at twice the final size times S; the make file shrinks it.
"""

import math
import os
import sys

import bpy
import numpy as np


def arguments():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    options = {"out": argv[0] if argv else "/tmp/out.png", "scale": 1.0, "samples": None}
    for i, word in enumerate(argv):
        if word == "--scale":
            options["scale"] = float(argv[i + 1])
        elif word == "--samples":
            options["samples"] = int(argv[i + 1])
    return options


def empty_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.world = bpy.data.worlds.new("World")
    return scene


def render(scene, width, height, samples):
    """Renders at twice width x height (times --scale) and writes the PNG."""
    options = arguments()
    scene.render.engine = "CYCLES"
    cycles = scene.cycles
    cycles.device = "CPU"
    cycles.samples = options["samples"] or samples
    # Debian's Blender is built without a denoiser; asking for one fails.
    cycles.use_denoising = False
    cycles.use_adaptive_sampling = True
    cycles.adaptive_threshold = 0.01
    cycles.seed = 7
    scene.render.threads_mode = "FIXED"
    scene.render.threads = int(os.environ.get("RENDER_THREADS", "12"))
    scene.render.resolution_x = round(2 * width * options["scale"])
    scene.render.resolution_y = round(2 * height * options["scale"])
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_depth = "16"
    scene.render.image_settings.color_mode = "RGB"
    scene.view_settings.view_transform = "Filmic"
    scene.render.filepath = options["out"]
    bpy.ops.render.render(write_still=True)


def node_material(name):
    material = bpy.data.materials.new(name)
    material.use_nodes = True
    nodes = material.node_tree.nodes
    return material, nodes, material.node_tree.links, nodes["Principled BSDF"]


def assign(obj, material):
    obj.data.materials.clear()
    obj.data.materials.append(material)


def camera(scene, location, target, lens, fstop=None, focus=None, sensor=36.0):
    data = bpy.data.cameras.new("Camera")
    data.lens = lens
    data.sensor_width = sensor
    obj = bpy.data.objects.new("Camera", data)
    scene.collection.objects.link(obj)
    obj.location = location
    aim(obj, target)
    if fstop:
        data.dof.use_dof = True
        data.dof.aperture_fstop = fstop
        data.dof.focus_distance = focus or (obj.location - target_vector(target)).length
    scene.camera = obj
    return obj


def target_vector(target):
    from mathutils import Vector

    return Vector(target)


def aim(obj, target):
    direction = target_vector(target) - obj.location
    obj.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()


def area_light(scene, name, location, target, size, energy, color=(1, 1, 1), size_y=None):
    data = bpy.data.lights.new(name, "AREA")
    data.energy = energy
    data.color = color
    if size_y:
        data.shape = "RECTANGLE"
        data.size = size
        data.size_y = size_y
    else:
        data.size = size
    return placed_light(scene, name, data, location, target)


def placed_light(scene, name, data, location, target):
    obj = bpy.data.objects.new(name, data)
    scene.collection.objects.link(obj)
    obj.location = location
    aim(obj, target)
    return obj


def film_grain(scene, strength):
    """Adds sensor-like grain in the compositor: a fine noise image mixed in
    with overlay, so shadows and highlights keep their level."""
    scene.use_nodes = True
    tree = scene.node_tree
    for node in list(tree.nodes):
        tree.nodes.remove(node)
    layers = tree.nodes.new("CompositorNodeRLayers")
    out = tree.nodes.new("CompositorNodeComposite")
    if strength <= 0:
        tree.links.new(layers.outputs["Image"], out.inputs["Image"])
        return
    # The noise texture lives in the compositor as a procedural texture.
    texture = bpy.data.textures.new("Grain", "NOISE")
    tex = tree.nodes.new("CompositorNodeTexture")
    tex.texture = texture
    mix = tree.nodes.new("CompositorNodeMixRGB")
    mix.blend_type = "OVERLAY"
    mix.inputs["Fac"].default_value = strength
    tree.links.new(layers.outputs["Image"], mix.inputs[1])
    tree.links.new(tex.outputs["Color"], mix.inputs[2])
    tree.links.new(mix.outputs["Image"], out.inputs["Image"])


def radians(degrees):
    return math.radians(degrees)


def smoothstep(a, b, x):
    """Hermite step from 0 at a to 1 at b, on numpy arrays."""
    t = np.clip((x - a) / (b - a), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def spot_light(scene, name, location, target, angle, radius, energy, blend=0.3, color=(1, 1, 1)):
    """A round source of the given radius whose light stays inside a cone of
    angle (degrees) about the target: it reaches only what it is aimed at."""
    data = bpy.data.lights.new(name, "SPOT")
    data.energy = energy
    data.color = color
    data.spot_size = math.radians(angle)
    data.spot_blend = blend
    data.shadow_soft_size = radius
    return placed_light(scene, name, data, location, target)


def map_range(nodes, links, value, from_min, from_max, to_min=0.0, to_max=1.0, interpolation="LINEAR"):
    """A shader value mapped (and clamped) from one range onto another."""
    node = nodes.new("ShaderNodeMapRange")
    node.interpolation_type = interpolation
    node.inputs["From Min"].default_value = from_min
    node.inputs["From Max"].default_value = from_max
    node.inputs["To Min"].default_value = to_min
    node.inputs["To Max"].default_value = to_max
    links.new(value, node.inputs["Value"])
    return node.outputs["Result"]


def feed(links, socket, value):
    """Links an output socket into socket, or sets a plain value on it."""
    if isinstance(value, bpy.types.NodeSocket):
        links.new(value, socket)
    else:
        socket.default_value = value


def math_node(nodes, links, operation, *values):
    """A math node over sockets or plain numbers; gives its output."""
    node = nodes.new("ShaderNodeMath")
    node.operation = operation
    for socket, value in zip(node.inputs, values):
        feed(links, socket, value)
    return node.outputs[0]


def noise(nodes, links, scale, detail=None, roughness=None, vector=None):
    """A noise texture; Blender's defaults for what is not given."""
    node = nodes.new("ShaderNodeTexNoise")
    node.inputs["Scale"].default_value = scale
    if detail is not None:
        node.inputs["Detail"].default_value = detail
    if roughness is not None:
        node.inputs["Roughness"].default_value = roughness
    if vector is not None:
        links.new(vector, node.inputs["Vector"])
    return node


def overlay(nodes, links, base, layer, factor, blend="MIX"):
    """layer laid over base with the given blend and strength (sockets or
    plain values); gives the mixed colour."""
    node = nodes.new("ShaderNodeMixRGB")
    node.blend_type = blend
    feed(links, node.inputs["Fac"], factor)
    feed(links, node.inputs["Color1"], base)
    feed(links, node.inputs["Color2"], layer)
    return node.outputs["Color"]


def bump(nodes, links, height, strength, distance, normal=None, invert=False):
    """A bump node over height, on top of normal when given; gives its normal."""
    node = nodes.new("ShaderNodeBump")
    node.invert = invert
    node.inputs["Strength"].default_value = strength
    node.inputs["Distance"].default_value = distance
    links.new(height, node.inputs["Height"])
    if normal is not None:
        links.new(normal, node.inputs["Normal"])
    return node.outputs["Normal"]
