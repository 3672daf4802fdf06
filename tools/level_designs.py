"""The shipped levels, section by section (see tools/make_levels.py for what each does).

A section is (kind, lane, ...): the lane ("L" or "R") is the side of the road the line through
it keeps to. Base levels rise in difficulty: the first teach food, gates and snakes on open
road; then come walls, saws and raised runs, then sliding and swinging blades, jumps and
pipes, and the last ones chain hazards with little road between them and make the player pay
at a bad gate or two. `sparse` scales the food spacing (more is less food).
"""

BASE = [
    # 1: food, a hole to steer around, the first small snake, the first gate choice.
    {"tutorial": True, "sparse": 1.2, "sections": [
        ("tutorial", 0, "Blob", 30), ("run", 16, "L", "none"), ("run", 24, "L", "in"),
        ("run", 20, "L"), ("centre_hole", "R"), ("tutorial", 1, "Snake", 40),
        ("run", 10, "R", "none"), ("enemies", "R", 2), ("gates", "R", ("Add", 3), ("Subtract", 2)),
        ("run", 24, "R", "weave"), ("run", 24, "L"), ("walls", "R"), ("run", 20, "R", "big")]},
    # 2: both foods again, walls, a multiply gate.
    {"tutorial": True, "sparse": 1.3, "sections": [
        ("tutorial", 0, "Blob", 30), ("run", 16, "R", "none"), ("run", 24, "R", "in"),
        ("centre_hole", "L"), ("walls", "L"), ("tutorial", 1, "Snake", 40), ("run", 10, "R", "none"),
        ("enemies", "R", 3), ("gates", "L", ("Multiply", 2), ("Subtract", 3)),
        ("run", 26, "L", "weave"), ("walls", "R", 3), ("run", 20, "R", "big")]},
    # 3: saws, a side hole.
    {"sparse": 1.4, "sections": [
        ("run", 26, "L"), ("saws", "R"), ("side_hole", "L"), ("gates", "R", ("Add", 5), ("Divide", 2)),
        ("run", 24, "R", "weave"), ("enemies", "L", 4), ("walls", "R", 2),
        ("centre_hole", "L"), ("run", 20, "L", "big")]},
    # 4: a raised run, a bigger snake to keep away from.
    {"sparse": 1.4, "sections": [
        ("run", 24, "R"), ("centre_hole", "L"), ("raised", "R", 30, False),
        ("enemies", "R", 4, 40), ("saws", "L", 3), ("gates", "R", ("Multiply", 2), ("Divide", 2)),
        ("side_hole", "R"), ("run", 24, "L", "weave"), ("walls", "L", 2)]},
    # 5: the first sliding blade; a hat on the road.
    {"sparse": 1.5, "sections": [
        ("run", 22, "L"), ("slider", "R", 0.0, 1.6), ("centre_hole", "R"), ("hat", "L"),
        ("gates", "L", ("Add", 6), ("Subtract", 4)), ("saws", "R", 2), ("enemies", "L", 5, 35),
        ("side_hole", "R"), ("run", 20, "R", "big"), ("walls", "L")]},
    # 6: a raised run with a hole on it, a slider waiting for the snake.
    {"sparse": 1.5, "sections": [
        ("run", 20, "R"), ("side_hole", "L"), ("raised", "R", 32), ("slider", "L", 0.2, 1.4, True),
        ("gates", "R", ("Multiply", 2), ("Subtract", 5)), ("enemies", "R", 6, 45),
        ("saws", "L", 3), ("centre_hole", "R"), ("run", 20, "L", "weave")]},
    # 7: the first jump over open water.
    {"sparse": 1.6, "sections": [
        ("run", 20, "L"), ("centre_hole", "R"), ("jump", "L", 8), ("walls", "R", 3),
        ("gates", "R", ("Add", 8), ("Divide", 3)), ("slider", "L", 0.2, 1.3),
        ("enemies", "L", 6, 50), ("side_hole", "R"), ("saws", "L", 2), ("run", 20, "L", "big")]},
    # 8: the first pipe.
    {"sparse": 1.6, "sections": [
        ("run", 20, "R"), ("saws", "L", 2), ("pipe", "R"), ("centre_hole", "L"),
        ("gates", "L", ("Multiply", 3), ("Subtract", 6)), ("side_hole", "R"),
        ("enemies", "R", 6, 50), ("slider", "L", 0.3, 1.2), ("walls", "R", 2),
        ("run", 20, "R", "weave")]},
    # 9: the swinging saw.
    {"sparse": 1.7, "sections": [
        ("run", 20, "L"), ("swing", "L"), ("side_hole", "R"), ("gate_wall", "R", "Add", 6),
        ("raised", "L", 34), ("enemies", "L", 7, 55), ("saws", "R", 3), ("swing", "R"),
        ("centre_hole", "L"), ("gates", "L", ("Multiply", 2), ("Divide", 2)), ("run", 20, "L", "big")]},
    # 10: jump and pipe in one level.
    {"sparse": 1.7, "sections": [
        ("run", 20, "R"), ("centre_hole", "L"), ("jump", "R", 10), ("slider", "L", 0.3, 1.2),
        ("gates", "L", ("Add", 10), ("Subtract", 8)), ("pipe", "L"), ("walls", "R", 3),
        ("enemies", "R", 7, 60), ("side_hole", "L"), ("swing", "R"), ("run", 20, "R", "weave")]},
    # 11: a divide gate and a slider waiting for the snake.
    {"sparse": 1.8, "sections": [
        ("run", 24, "L"), ("side_hole", "L"), ("gates", "R", ("Add", 4), ("Subtract", 3)),
        ("saws", "L", 3), ("raised", "R", 34), ("gates", "R", ("Multiply", 3), ("Divide", 3)),
        ("slider", "L", 0.4, 1.1, True), ("enemies", "L", 7, 70), ("centre_hole", "R"),
        ("swing", "L"), ("run", 20, "L", "big")]},
    # 12: the falling pipe.
    {"sparse": 1.8, "sections": [
        ("run", 20, "R"), ("walls", "L", 3), ("pipe", "L", True), ("side_hole", "R"),
        ("gate_wall", "L", "Multiply", 2), ("swing", "R"), ("enemies", "R", 8, 70),
        ("saws", "L", 3), ("centre_hole", "R"), ("slider", "L", 0.4, 1.1), ("run", 20, "L", "weave")]},
    # 13: two jumps; narrow road.
    {"sparse": 1.9, "sections": [
        ("run", 20, "L"), ("jump", "L", 10), ("side_hole", "R", 14, 2.2), ("slider", "L", 0.4, 1.0),
        ("gates", "L", ("Add", 12), ("Divide", 4)), ("jump", "R", 12), ("saws", "L", 3),
        ("enemies", "L", 8, 80), ("centre_hole", "R", 12), ("swing", "L"), ("run", 18, "R")]},
    # 14: pipes back to back with a slider between.
    {"sparse": 1.9, "sections": [
        ("run", 20, "R"), ("centre_hole", "L", 12), ("pipe", "L"), ("slider", "R", 0.4, 1.0, True),
        ("pipe", "R", True), ("gate_wall", "L", "Divide", 2),
        ("enemies", "R", 6, 80), ("raised", "L", 34), ("walls", "R", 3), ("side_hole", "L", 14, 2.2),
        ("run", 18, "L", "big")]},
    # 15: little road between hazards.
    {"sparse": 2.0, "sections": [
        ("run", 20, "L"), ("saws", "R", 3, 6), ("side_hole", "L", 14, 2.2), ("swing", "R"),
        ("gates", "R", ("Multiply", 2), ("Subtract", 10)), ("slider", "L", 0.4, 0.9),
        ("centre_hole", "R", 12), ("jump", "L", 12), ("enemies", "L", 8, 90), ("walls", "R", 4, 7),
        ("pipe", "L"), ("run", 18, "R", "weave")]},
    # 16: a forced bad gate: the only way on halves the snake.
    {"sparse": 2.0, "sections": [
        ("run", 22, "R"), ("gates", "L", ("Add", 5), ("Subtract", 4)), ("raised", "R", 36),
        ("swing", "L"), ("slider", "R", 0.4, 0.9, True), ("gate_wall", "R", "Divide", 2),
        ("enemies", "R", 6, 90), ("side_hole", "L", 14, 2.2), ("saws", "R", 3, 6),
        ("jump", "L", 12), ("centre_hole", "R", 12), ("run", 18, "R", "big")]},
    # 17: all the special movements.
    {"sparse": 2.1, "sections": [
        ("run", 20, "L"), ("jump", "R", 12), ("pipe", "L"), ("swing", "R"), ("side_hole", "L", 16, 2.0),
        ("gates", "L", ("Add", 15), ("Divide", 5)), ("pipe", "R", True), ("slider", "L", 0.4, 0.9),
        ("enemies", "L", 9, 99), ("saws", "R", 4, 6), ("centre_hole", "L", 14), ("run", 18, "R")]},
    # 18: long chains of walls and saws.
    {"sparse": 2.1, "sections": [
        ("run", 20, "R"), ("saws", "R", 4, 6), ("side_hole", "L", 16, 2.0),
        ("gates", "R", ("Add", 6), ("Subtract", 5)), ("raised", "L", 36), ("slider", "R", 0.4, 0.8, True),
        ("swing", "L"), ("enemies", "L", 7, 99), ("jump", "R", 12), ("gates", "R", ("Multiply", 3), ("Divide", 3)),
        ("centre_hole", "L", 14), ("run", 18, "L", "big")]},
    # 19: fast sliders, narrow lanes.
    {"sparse": 2.2, "sections": [
        ("run", 20, "L"), ("slider", "R", 0.4, 0.8), ("slider", "L", 0.4, 0.8), ("side_hole", "R", 16, 2.0),
        ("swing", "L"), ("pipe", "R"), ("gate_wall", "L", "Divide", 2), ("saws", "R", 4, 6),
        ("enemies", "R", 8, 99), ("centre_hole", "L", 14), ("jump", "R", 12), ("walls", "L", 3, 6),
        ("run", 18, "L", "weave")]},
    # 20: everything, with little road between.
    {"sparse": 2.3, "sections": [
        ("run", 20, "R"), ("side_hole", "R", 16, 2.0), ("swing", "L"), ("slider", "R", 0.4, 0.8, True),
        ("jump", "L", 14), ("saws", "R", 4, 6), ("pipe", "L", True),
        ("enemies", "L", 8, 99), ("raised", "R", 36), ("gates", "L", ("Add", 7), ("Subtract", 6)),
        ("centre_hole", "R", 14), ("run", 18, "R", "big")]},
]

LOOP = [
    {"sparse": 1.8, "sections": [
        ("run", 22, "L"), ("centre_hole", "R"), ("saws", "L", 3), ("gates", "L", ("Multiply", 2), ("Divide", 2)),
        ("jump", "R", 10), ("enemies", "R", 6, 60), ("slider", "L", 0.3, 1.1), ("side_hole", "R"),
        ("hat", "R"), ("run", 20, "L", "big")]},
    {"sparse": 1.8, "sections": [
        ("run", 22, "R"), ("pipe", "L"), ("walls", "R", 3), ("side_hole", "L"),
        ("gates", "R", ("Add", 10), ("Subtract", 6)), ("swing", "L"), ("enemies", "L", 7, 60),
        ("centre_hole", "R"), ("run", 20, "R", "weave")]},
    {"sparse": 1.9, "sections": [
        ("run", 22, "L"), ("raised", "L", 34), ("slider", "R", 0.4, 1.0, True), ("gate_wall", "R", "Multiply", 2),
        ("saws", "L", 3), ("enemies", "L", 7, 70), ("jump", "R", 12), ("centre_hole", "L"),
        ("run", 20, "L", "big")]},
    {"sparse": 1.9, "sections": [
        ("run", 22, "R"), ("side_hole", "R", 14, 2.2), ("pipe", "R", True), ("swing", "L"),
        ("gates", "L", ("Multiply", 3), ("Divide", 3)), ("walls", "R", 3, 6), ("enemies", "R", 7, 70),
        ("centre_hole", "L", 12), ("slider", "R", 0.4, 1.0), ("run", 20, "R", "weave")]},
    {"sparse": 2.0, "sections": [
        ("run", 22, "L"), ("jump", "L", 12), ("saws", "R", 3, 6), ("gates", "L", ("Add", 4), ("Subtract", 3)),
        ("raised", "R", 34), ("enemies", "R", 6, 80), ("swing", "L"), ("side_hole", "R", 14, 2.2),
        ("gates", "R", ("Add", 12), ("Divide", 4)), ("run", 20, "R", "big")]},
    {"sparse": 2.0, "sections": [
        ("run", 22, "R"), ("centre_hole", "L", 12), ("slider", "R", 0.4, 0.9), ("pipe", "L"),
        ("walls", "R", 4, 6), ("gates", "R", ("Multiply", 2), ("Subtract", 8)), ("enemies", "L", 8, 80),
        ("side_hole", "L", 14, 2.2), ("swing", "R"), ("run", 20, "R", "weave")]},
    {"sparse": 2.0, "sections": [
        ("run", 22, "L"), ("swing", "L"), ("raised", "R", 34), ("jump", "L", 12),
        ("gate_wall", "R", "Divide", 2), ("saws", "L", 4, 6), ("enemies", "L", 6, 80),
        ("centre_hole", "R", 12), ("slider", "L", 0.4, 0.9, True), ("run", 20, "L", "big")]},
    {"sparse": 2.1, "sections": [
        ("run", 22, "R"), ("pipe", "R", True), ("side_hole", "L", 16, 2.0), ("gates", "L", ("Add", 14), ("Divide", 5)),
        ("walls", "R", 4, 6), ("slider", "L", 0.4, 0.9), ("enemies", "L", 8, 90), ("swing", "R"),
        ("centre_hole", "L", 14), ("run", 20, "L", "weave")]},
    {"sparse": 2.1, "sections": [
        ("run", 22, "L"), ("centre_hole", "R", 14), ("jump", "R", 14), ("saws", "L", 4, 6),
        ("gates", "L", ("Add", 5), ("Subtract", 4)), ("raised", "R", 36), ("enemies", "R", 7, 90),
        ("pipe", "L"), ("slider", "R", 0.4, 0.9, True), ("run", 20, "R", "big")]},
    {"sparse": 2.1, "sections": [
        ("run", 22, "R"), ("walls", "L", 4, 6), ("side_hole", "R", 16, 2.0), ("swing", "L"),
        ("gates", "L", ("Multiply", 3), ("Subtract", 10)), ("jump", "R", 12), ("enemies", "R", 8, 90),
        ("slider", "L", 0.4, 0.8), ("centre_hole", "R", 14), ("run", 20, "L", "weave")]},
    {"sparse": 2.2, "sections": [
        ("run", 22, "L"), ("slider", "R", 0.4, 0.8, True), ("pipe", "L", True), ("saws", "R", 4, 6),
        ("gate_wall", "R", "Divide", 2), ("enemies", "L", 6, 99), ("raised", "L", 36),
        ("side_hole", "R", 16, 2.0), ("swing", "L"), ("run", 20, "L", "big")]},
    {"sparse": 2.2, "sections": [
        ("run", 22, "R"), ("jump", "L", 14), ("swing", "R"), ("centre_hole", "L", 14),
        ("gates", "L", ("Add", 15), ("Divide", 3)), ("walls", "R", 4, 6), ("pipe", "R"),
        ("enemies", "L", 8, 99), ("slider", "R", 0.4, 0.8), ("run", 20, "R", "weave")]},
    {"sparse": 2.2, "sections": [
        ("run", 22, "L"), ("saws", "R", 4, 6), ("side_hole", "L", 16, 2.0), ("gates", "R", ("Add", 6), ("Subtract", 5)),
        ("raised", "L", 36), ("slider", "R", 0.4, 0.8, True), ("enemies", "R", 7, 99),
        ("jump", "L", 14), ("centre_hole", "R", 14), ("swing", "L"), ("run", 20, "L", "big")]},
    {"sparse": 2.3, "sections": [
        ("run", 22, "R"), ("swing", "R"), ("pipe", "L", True), ("walls", "R", 4, 6),
        ("gates", "R", ("Multiply", 2), ("Divide", 4)), ("side_hole", "L", 16, 2.0), ("slider", "R", 0.4, 0.8),
        ("enemies", "R", 8, 99), ("centre_hole", "L", 14), ("jump", "R", 14), ("run", 20, "R", "weave")]},
    {"sparse": 2.3, "sections": [
        ("run", 22, "L"), ("centre_hole", "R", 14), ("slider", "L", 0.4, 0.8), ("pipe", "R"),
        ("gate_wall", "L", "Divide", 2), ("saws", "R", 4, 6), ("enemies", "L", 8, 99),
        ("raised", "R", 36), ("swing", "L"), ("side_hole", "R", 16, 2.0), ("hat", "R"),
        ("run", 20, "R", "big")]},
]
