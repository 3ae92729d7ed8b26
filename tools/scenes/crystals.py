"""A cluster of orange prism crystals on black, lit from behind and the side
so the light refracts through them; shallow depth of field."""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import studio  # noqa: E402


def prism(bm, base, axis, radius, length, tip, rng):
    """A six-sided prism with a pointed, slightly uneven termination."""
    axis = axis.normalized()
    side = axis.orthogonal().normalized()
    other = axis.cross(side)
    twist = rng.uniform(0, math.pi)
    ring_low, ring_high = [], []
    for k in range(6):
        a = twist + k * math.pi / 3
        r = radius * rng.uniform(0.85, 1.1)
        offset = (side * math.cos(a) + other * math.sin(a)) * r
        ring_low.append(bm.verts.new(base + offset * 0.9))
        ring_high.append(bm.verts.new(base + axis * length + offset))
    apex = bm.verts.new(base + axis * (length + tip) + side * radius * rng.uniform(-0.15, 0.15))
    for k in range(6):
        n = (k + 1) % 6
        bm.faces.new((ring_low[k], ring_low[n], ring_high[n], ring_high[k]))
        bm.faces.new((ring_high[k], ring_high[n], apex))
    bm.faces.new(list(reversed(ring_low)))


def crystal_cluster(scene, rng):
    bm = bmesh.new()
    centre = Vector((0, 0, 0))
    for i in range(23):
        tilt = rng.uniform(0.1, 0.95) if i else 0.08
        turn = rng.uniform(0, 2 * math.pi)
        axis = Vector((math.sin(tilt) * math.cos(turn), math.sin(tilt) * math.sin(turn),
                       math.cos(tilt)))
        base = centre + Vector((rng.uniform(-0.7, 0.7), rng.uniform(-0.4, 0.4), -0.3))
        length = rng.uniform(0.9, 2.6) * (1.35 if i == 0 else 1.0) * (1 - tilt * 0.5)
        radius = rng.uniform(0.11, 0.24) * (1.5 if i == 0 else 1.0)
        prism(bm, base, axis, radius, length, radius * rng.uniform(1.2, 1.9), rng)
    mesh = bpy.data.meshes.new("Crystals")
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new("Crystals", mesh)
    scene.collection.objects.link(obj)
    # A bevel catches thin highlights on every edge, as real facets do.
    bevel = obj.modifiers.new("Bevel", "BEVEL")
    bevel.width = 0.012
    bevel.segments = 2
    bevel.limit_method = "NONE"

    material, nodes, links, bsdf = studio.node_material("Orange crystal")
    bsdf.inputs["Base Color"].default_value = (1.0, 0.62, 0.3, 1)
    bsdf.inputs["Transmission"].default_value = 1.0
    bsdf.inputs["Roughness"].default_value = 0.03
    bsdf.inputs["IOR"].default_value = 1.56
    # Colour from absorption inside the stone, so thick parts glow deeper.
    volume = nodes.new("ShaderNodeVolumeAbsorption")
    volume.inputs["Color"].default_value = (1.0, 0.58, 0.14, 1)
    volume.inputs["Density"].default_value = 0.3
    links.new(volume.outputs["Volume"], nodes["Material Output"].inputs["Volume"])
    # Faint growth lines on the faces.
    wave = nodes.new("ShaderNodeTexWave")
    wave.inputs["Scale"].default_value = 9.0
    wave.inputs["Distortion"].default_value = 3.0
    bump = nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.04
    links.new(wave.outputs["Fac"], bump.inputs["Height"])
    links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    studio.assign(obj, material)
    return obj


def matrix_rock(scene):
    """The dark host rock the crystals grow from."""
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=5, radius=1.0, location=(0, 0, -0.55))
    rock = bpy.context.active_object
    rock.scale = (1.3, 0.9, 0.45)
    texture = bpy.data.textures.new("Rock", "VORONOI")
    texture.noise_scale = 0.35
    displace = rock.modifiers.new("Displace", "DISPLACE")
    displace.texture = texture
    displace.strength = 0.25
    material, nodes, links, bsdf = studio.node_material("Rock")
    noise = nodes.new("ShaderNodeTexNoise")
    noise.inputs["Scale"].default_value = 30.0
    ramp = nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.elements[0].color = (0.004, 0.003, 0.003, 1)
    ramp.color_ramp.elements[1].color = (0.012, 0.009, 0.007, 1)
    links.new(noise.outputs["Fac"], ramp.inputs["Fac"])
    links.new(ramp.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.8
    bsdf.inputs["Specular"].default_value = 0.15
    bump = nodes.new("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 0.5
    links.new(noise.outputs["Fac"], bump.inputs["Height"])
    links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    studio.assign(rock, material)


def floor(scene):
    bpy.ops.mesh.primitive_plane_add(size=40, location=(0, 0, -0.75))
    plane = bpy.context.active_object
    material, nodes, links, bsdf = studio.node_material("Black velvet")
    bsdf.inputs["Base Color"].default_value = (0.004, 0.004, 0.004, 1)
    bsdf.inputs["Roughness"].default_value = 0.6
    bsdf.inputs["Specular"].default_value = 0.1
    studio.assign(plane, material)


def main():
    scene = studio.empty_scene()
    rng = random.Random(11)
    scene.world.use_nodes = True
    scene.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0, 0, 0, 1)
    crystal_cluster(scene, rng)
    matrix_rock(scene)
    floor(scene)
    studio.area_light(scene, "Back", (1.0, 5, 4.0), (0, 0, 0.8), 2.5, 2600, (1, 0.92, 0.82))
    studio.area_light(scene, "Key", (-4.5, -4.0, 4.5), (0, 0, 0.8), 2.0, 1500)
    # Tall strip boxes either side put long reflections on the facets.
    studio.area_light(scene, "Left strip", (-4, -1.5, 1.5), (0, 0, 1.0), 0.5, 500, size_y=4)
    studio.area_light(scene, "Right strip", (4, -2.0, 1.8), (0, 0, 1.0), 0.5, 400, size_y=4)
    studio.camera(scene, (0.8, -11.5, 3.2), (0, 0, 0.9), 85, fstop=2.0, focus=11.2)
    scene.cycles.max_bounces = 24
    scene.cycles.transmission_bounces = 24
    scene.cycles.glossy_bounces = 8
    scene.cycles.volume_bounces = 2
    scene.cycles.blur_glossy = 0.5
    scene.cycles.sample_clamp_indirect = 8.0
    studio.film_grain(scene, 0.04)
    studio.render(scene, 200, 300, 384)


main()
