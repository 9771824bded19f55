"""Pieces of the warehouse, sell and courtyard panels: the quantity stepper (minus, plus and the
number field between them), the courtyard's facility row card and the upgrade arrow.
Called from ui.build(), so sliced pictures land in the shared slice table."""
from artlib import Canvas, P, mix, save, shadowed

INK = P["ink"]


def step_button(plus):
    """Round wooden stepper button with a white minus or plus."""
    s = 88
    cv = Canvas(s, s)
    c = s / 2
    cv.ellipse(c, c + 5, 36, 36)
    cv.paint(P["wood_dk"])
    cv.ellipse(c, c, 36, 36)
    cv.paint(cv.lin(0, c - 36, 0, c + 36, [(0, "#FFC46A"), (1, P["orange_dk"])]), INK, 4)
    cv.ellipse(c, c - 20, 20, 8)
    cv.paint((1, 1, 1, 0.4))
    arms = [((c - 16, c), (c + 16, c))]
    if plus:
        arms.append(((c, c - 16), (c, c + 16)))
    for a, b in arms:
        cv.line([a, b], INK, 13)
    for a, b in arms:
        cv.line([a, b], "#FFFFFF", 8)
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.3)


def num_field():
    """The count between the stepper buttons: a white well with a soft inner shade on top."""
    w, h = 120, 88
    cv = Canvas(w, h)
    cv.rrect(4, 4, w - 8, h - 8, 26)
    cv.paint(cv.lin(0, 4, 0, h - 4, [(0, "#FFFFFF"), (1, "#FFF6E4")]), "#D9A55A", 4)
    cv.rrect(14, 9, w - 28, 8, 4)
    cv.paint((0.6, 0.4, 0.15, 0.12))
    return cv.pil()


def row_card():
    """One facility of the courtyard: a paper card with a stitched inner edge."""
    w, h = 200, 160
    cv = Canvas(w, h)
    cv.rrect(6, 6, w - 12, h - 16, 30)
    cv.paint(cv.lin(0, 6, 0, h, [(0, "#FFFFFF"), (1, "#FFF3DC")]), "#E0B878", 3.5)
    cv.ctx.set_dash([7, 6])
    cv.rrect(16, 16, w - 32, h - 36, 22)
    cv.paint(None, mix("#E0B878", "#FFFFFF", 0.3), 2)
    cv.ctx.set_dash([])
    cv.rrect(20, h - 22, w - 40, 5, 2.5)
    cv.paint((0.8, 0.6, 0.3, 0.15))
    return shadowed(cv.pil(), 0, 3, 3, opacity=0.22)


def up_arrow():
    """Level-up arrow beside the upgrade button's caption."""
    w, h = 40, 44
    cv = Canvas(w, h)
    pts = [(20, 4), (36, 22), (27, 22), (27, 40), (13, 40), (13, 22), (4, 22)]
    cv.poly(pts)
    cv.paint(cv.lin(0, 4, 0, 40, [(0, "#FFFFFF"), (1, "#E8FFD8")]), "#2E7A22", 3.5)
    return cv.pil()


def build(sliced):
    save(step_button(False), "UI/btn_minus.png")
    save(step_button(True), "UI/btn_add.png")
    sliced(num_field(), "UI/num_field.png", 32)
    sliced(row_card(), "UI/row_card.png", (44, 44, 44, 48))
    save(up_arrow(), "UI/icon_up.png")
