"""The portrait's materials: aged skin, the eyes, grey hair, the uniform's
wool, metal, ribbon and collar facing."""

import math

import bpy

import studio
from portrait_head import EYE_RADIUS, LOWER_LIP
from studio import bump, map_range, math_node, noise, overlay


def skin_material():
    material, nodes, links, bsdf = studio.node_material("Aged skin")
    position = nodes.new("ShaderNodeTexCoord").outputs["Object"]
    along = nodes.new("ShaderNodeSeparateXYZ")
    links.new(position, along.inputs[0])
    blotch = noise(nodes, links, 22.0, detail=6.0, vector=position)
    colour = skin_tone(nodes, links, blotch.outputs["Fac"])
    colour = age_spots(nodes, links, position, colour)
    colour = weathered_flush(nodes, links, position, colour)
    colour = mottled(nodes, links, position, colour)
    colour = crown_spots(nodes, links, position, along.outputs["Z"], colour)
    links.new(lip_tone(nodes, links, position, colour), bsdf.inputs["Base Color"])
    shine = map_range(nodes, links, blotch.outputs["Fac"], 0.0, 1.0, 0.32, 0.52)
    # A bald crown is smooth and a little greasy: it takes a soft sheen
    # from the key that the rest of the face does not.
    crown_gloss = map_range(nodes, links, along.outputs["Z"], 0.05, 0.09, 1.0, 0.6)
    links.new(math_node(nodes, links, "MULTIPLY", shine, crown_gloss), bsdf.inputs["Roughness"])
    # Light spreads a few millimetres in skin, not a centimetre: more
    # makes wax of it and blurs away the creases.
    bsdf.inputs["Subsurface"].default_value = 0.035
    bsdf.inputs["Subsurface Radius"].default_value = (0.12, 0.05, 0.03)
    bsdf.inputs["Subsurface Color"].default_value = (0.8, 0.35, 0.25, 1)
    bsdf.inputs["Specular"].default_value = 0.5
    normal = skin_relief(nodes, links, position, along)
    links.new(crepe(nodes, links, position, normal), bsdf.inputs["Normal"])
    return material


def skin_tone(nodes, links, blotch):
    tone = nodes.new("ShaderNodeValToRGB")
    # Kept gentle: a strong mottle reads as weathered stone, not skin.
    tone.color_ramp.elements[0].color = (0.5, 0.3, 0.23, 1)
    tone.color_ramp.elements[0].position = 0.3
    tone.color_ramp.elements[1].color = (0.66, 0.47, 0.37, 1)
    tone.color_ramp.elements[1].position = 0.7
    links.new(blotch, tone.inputs["Fac"])
    return tone.outputs["Color"]


def age_spots(nodes, links, position, colour):
    """Sparse darker patches over the mottled tone."""
    spots = nodes.new("ShaderNodeTexVoronoi")
    spots.inputs["Scale"].default_value = 32.0
    spots.inputs["Randomness"].default_value = 1.0
    links.new(position, spots.inputs["Vector"])
    spot_mask = map_range(nodes, links, spots.outputs["Distance"], 0.12, 0.3)
    # Only some cells carry a spot, of varying darkness.
    cell = nodes.new("ShaderNodeSeparateColor")
    links.new(spots.outputs["Color"], cell.inputs["Color"])
    chosen = map_range(nodes, links, cell.outputs["Red"], 0.5, 1.0)
    inside = math_node(nodes, links, "SUBTRACT", 1.0, spot_mask)
    return overlay(nodes, links, colour, (0.36, 0.24, 0.18, 1), math_node(nodes, links, "MULTIPLY", inside, chosen),
                   "MULTIPLY")


def weathered_flush(nodes, links, position, colour):
    """Broken veins and a weathered flush over nose and cheeks, which the
    plate, blind to red, records darker."""
    flush = noise(nodes, links, 25.0, detail=10.0, roughness=0.65, vector=position)
    flush_mask = map_range(nodes, links, flush.outputs["Fac"], 0.5, 0.72, 0.0, 0.45)
    return overlay(nodes, links, colour, (0.5, 0.16, 0.13, 1), flush_mask)


def mottled(nodes, links, position, colour):
    """Blotches a centimetre across, the uneven tone of weathered old skin."""
    mottle = noise(nodes, links, 60.0, detail=4.0, vector=position)
    mottle_mask = map_range(nodes, links, mottle.outputs["Fac"], 0.42, 0.66)
    return overlay(nodes, links, colour, (0.78, 0.7, 0.68, 1), mottle_mask, "MULTIPLY")


def crown_spots(nodes, links, position, height, colour):
    """The sun-browned spots of an old bald head: a few larger, soft-edged
    ones over the crown and temples, darker on the plate than the skin."""
    spots = nodes.new("ShaderNodeTexVoronoi")
    spots.inputs["Scale"].default_value = 17.0
    links.new(position, spots.inputs["Vector"])
    edge = map_range(nodes, links, spots.outputs["Distance"], 0.22, 0.1)
    cell = nodes.new("ShaderNodeSeparateColor")
    links.new(spots.outputs["Color"], cell.inputs["Color"])
    pick = map_range(nodes, links, cell.outputs["Green"], 0.55, 0.8)
    up_top = map_range(nodes, links, height, 0.035, 0.07)
    strength = math_node(nodes, links, "MULTIPLY", edge, pick)
    strength = math_node(nodes, links, "MULTIPLY", strength, up_top)
    strength = math_node(nodes, links, "MULTIPLY", strength, 0.8)
    return overlay(nodes, links, colour, (0.55, 0.4, 0.32, 1), strength, "MULTIPLY")


def skin_relief(nodes, links, position, along):
    """Pores, fine creases, and the deep horizontal lines of an old
    forehead; gives the bumped normal."""
    pores = nodes.new("ShaderNodeTexVoronoi")
    # Coarse enough to survive the shrinking to the final size.
    pores.inputs["Scale"].default_value = 520.0
    links.new(position, pores.inputs["Vector"])
    creases = noise(nodes, links, 140.0, detail=8.0, vector=position)
    wrinkles = nodes.new("ShaderNodeTexWave")
    wrinkles.bands_direction = "Z"
    wrinkles.inputs["Scale"].default_value = 55.0
    wrinkles.inputs["Distortion"].default_value = 7.0
    wrinkles.inputs["Detail Scale"].default_value = 2.0
    links.new(position, wrinkles.inputs["Vector"])
    # Forehead mask from object height. Only the brow carries them: fade
    # out over the crown and round the sides.
    brow = map_range(nodes, links, along.outputs["Z"], 0.035, 0.075)
    below_crown = map_range(nodes, links, along.outputs["Z"], 0.1, 0.075)
    front = map_range(nodes, links, along.outputs["Y"], -0.04, -0.07)
    band = math_node(nodes, links, "MULTIPLY", brow, below_crown)
    band = math_node(nodes, links, "MULTIPLY", band, front)
    forehead = math_node(nodes, links, "MULTIPLY", wrinkles.outputs["Fac"], band)
    normal = bump(nodes, links, forehead, 0.8, 0.0008)
    normal = bump(nodes, links, creases.outputs["Fac"], 0.4, 0.0003, normal)
    # Pores are all but lost at the print's size; deeper ones read as knit.
    return bump(nodes, links, pores.outputs["Distance"], 0.2, 0.0003, normal)


def crepe(nodes, links, position, normal):
    """Crepey old skin: a network of fine creases, lines where a noise
    crosses its middle, pressed in as grooves at two sizes."""
    for scale, width, strength in ((70.0, 0.03, 0.4), (170.0, 0.035, 0.2)):
        lines = noise(nodes, links, scale, detail=3.0, vector=position)
        normal = bump(nodes, links, groove(nodes, links, lines.outputs["Fac"], 0.5, width), strength, 0.0005, normal,
                      invert=True)
    return normal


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
    return overlay(nodes, links, colour, (0.62, 0.3, 0.3, 1), inside, "MULTIPLY")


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
    links.new(math_node(nodes, links, "DIVIDE", radial.outputs["Value"], EYE_RADIUS), ramp.inputs["Fac"])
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
    distance = math_node(nodes, links, "ABSOLUTE", math_node(nodes, links, "SUBTRACT", value, centre))
    return map_range(nodes, links, distance, 0.0, width, 1.0, 0.0, interpolation="SMOOTHSTEP")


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
    fuzz = noise(nodes, links, 2500.0, detail=2.0, vector=coords)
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
    folds = noise(nodes, links, 9.0, detail=3.0, vector=coords)
    normal = bump(nodes, links, cloth, 0.35, 0.0003)
    normal = bump(nodes, links, seams, 0.8, 0.0015, normal, invert=True)
    links.new(bump(nodes, links, folds.outputs["Fac"], 0.5, 0.004, normal), bsdf.inputs["Normal"])
    return material


def metal_material(name, colour, roughness):
    material, _, _, bsdf = studio.node_material(name)
    bsdf.inputs["Base Color"].default_value = (*colour, 1)
    bsdf.inputs["Metallic"].default_value = 1.0
    bsdf.inputs["Roughness"].default_value = roughness
    return material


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
    fuzz = noise(nodes, links, 1800.0)
    links.new(bump(nodes, links, fuzz.outputs["Fac"], 0.3, 0.0002), bsdf.inputs["Normal"])
    return material
