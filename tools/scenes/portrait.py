"""Studio portrait of an elderly officer: a head modelled as a smooth blend
of anatomical volumes, skin with subsurface scattering and pores, strand hair
for the moustache, brows and the short grey hair, a dark high-collared tunic.
Low-key light from one side; the make file turns the render grey."""

import math
import os
import sys

import bpy
import numpy as np
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import studio  # noqa: E402
from portrait_hair import brows, clumped, crown_wisps, moustache, scalp, strand_object, stubble, thin_top, whiskers  # noqa: E402
from portrait_head import EYE_RADIUS, EYES, ears, field_mesh, head_field  # noqa: E402
from portrait_materials import eye_material, hair_material, metal_material, skin_material, wool_material  # noqa: E402
from portrait_print import age_print, silver_print  # noqa: E402
from portrait_uniform import uniform  # noqa: E402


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
    mottle = studio.noise(nodes, links, 3.0, detail=8.0)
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
