#!/usr/bin/env python3
"""Draws the pictures of the editor's look: theme backgrounds with their landscape and thumbnail variants, the
built-in background pictures, the effect pictures and the effect preview icons.

Everything is drawn from a fixed seed, so running it again gives the same files. Vector scenes are written as SVG
(served under their ".png" names by the asset lookup); the paper textures, which are noise, as indexed PNGs at full
window size (1600 x 1000, or 1000 x 1600 upright), so they stay sharp on a large screen.

The pictures are drawn for the text over them: where a theme's text colour or an effect's white text lies over a
picture, every shape of it stays light enough (or dark enough) for that text to read at 4.5 to 1 or better. Names are ASCII on disk; assets/CMakeLists.txt gives each its "assets/..." name.

    python3 tools/editor_assets/gen_editor_assets.py [assets folder]
"""

import math
import os
import random
import struct
import sys
import zlib

SEED = 20261216

# ASCII file stem -> the name the program asks for.
THEME_FILES = {
    "huangshiwen": "黄石纹", "yangpizhi": "羊皮纸", "yangpizhi2": "羊皮纸2", "tiaowen": "条纹",
    "xingkonglan": "星空蓝", "moshahei": "磨砂黑", "moshabai": "磨砂白", "guzhou": "孤舟",
    "yijiangnan": "忆江南", "xiake": "侠客", "youzhisan": "油纸伞", "jianbian1": "渐变1", "jianbian2": "渐变2",
    "bowu": "薄雾", "luohua": "落花", "luoxue": "落雪", "qingkong": "晴空", "conglin": "丛林", "zhiwu": "植物",
    "maomi": "猫咪", "guaishou": "怪兽", "yuanshan": "远山", "shatan": "沙滩", "yunduo": "云朵", "zhuye": "竹叶",
    "ditu": "地图", "xiangyun": "祥云",
}

# Which variants each theme has: (landscape, thumb). The same table as the theme list.
VARIANTS = {
    "huangshiwen": (1, 1), "yangpizhi": (1, 1), "yangpizhi2": (1, 1), "tiaowen": (1, 1), "xingkonglan": (1, 1),
    "moshahei": (1, 0), "moshabai": (1, 0), "guzhou": (1, 1), "yijiangnan": (1, 1), "xiake": (1, 1),
    "youzhisan": (1, 1), "jianbian1": (0, 1), "jianbian2": (0, 1), "bowu": (1, 1), "luohua": (1, 1),
    "luoxue": (1, 1), "qingkong": (1, 1), "conglin": (1, 1), "zhiwu": (1, 1), "maomi": (1, 1), "guaishou": (1, 1),
    "yuanshan": (1, 1), "shatan": (1, 1), "yunduo": (1, 1), "zhuye": (1, 1), "ditu": (1, 1),
}

PORTRAIT = (360, 640)
LANDSCAPE = (640, 360)
THUMB = (96, 96)


# ---------------------------------------------------------------------------------------------- PNG and noise

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def filtered(rows):
    """Each row of palette indices filtered with None, Sub or Up, whichever leaves the smallest residuals."""
    raw = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        sub = bytes((row[i] - (row[i - 1] if i else 0)) & 0xFF for i in range(len(row)))
        up = bytes((a - b) & 0xFF for a, b in zip(row, prev))
        best = min(((0, row), (1, sub), (2, up)), key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        raw.append(best[0])
        raw += best[1]
        prev = row
    return bytes(raw)


def write_png(path, width, height, palette, rows):
    """An indexed PNG: palette is a list of (r, g, b), rows lists of indices into it."""
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"IDAT", zlib.compress(filtered([bytes(r) for r in rows]), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def field(w, h, rng, period, octaves, step):
    """Fractal value noise in [0, 1] with features of about `period` pixels, sampled every `step` pixels and
    interpolated between: a list of rows."""
    size = 64
    vals = [rng.random() for _ in range(size * size)]
    gw, gh = w // step + 2, h // step + 2
    grid = []
    for gy in range(gh):
        row = []
        for gx in range(gw):
            x, y = gx * step / period, gy * step / period
            total, amp, norm = 0.0, 1.0, 0.0
            for _ in range(octaves):
                x0, y0 = int(math.floor(x)), int(math.floor(y))
                fx, fy = x - x0, y - y0
                fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
                i0, i1 = (y0 % size) * size, ((y0 + 1) % size) * size
                a, b = vals[i0 + x0 % size], vals[i0 + (x0 + 1) % size]
                c, d = vals[i1 + x0 % size], vals[i1 + (x0 + 1) % size]
                total += ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy) * amp
                norm += amp
                x, y, amp = x * 2.03 + 17.1, y * 2.03 + 9.7, amp * 0.5
            row.append(total / norm)
        grid.append(row)
    out = []
    for y in range(h):
        gy, fy = divmod(y, step)
        fy /= step
        r0, r1 = grid[gy], grid[gy + 1]
        line = [r0[i] * (1 - fy) + r1[i] * fy for i in range(gw)]
        out.append([line[x // step] + (line[x // step + 1] - line[x // step]) * ((x % step) / step) for x in range(w)])
    return out


def clamp(v):
    return max(0, min(255, int(round(v))))


def texture(path, width, height, rng, shade):
    """shade(width, height, rng) -> (rows of a tone in [0, 1], colour of a tone, steps). The tone is kept in as many
    steps as its colours have distinct values, the colours in the palette, so the picture stays small at full window
    size."""
    tones, colour, steps = shade(width, height, rng)
    palette = [tuple(clamp(c) for c in colour(i / (steps - 1))) for i in range(steps)]
    rows = [[max(0, min(steps - 1, int(t * (steps - 1) + 0.5))) for t in row] for row in tones]
    write_png(path, width, height, palette, rows)


def vignette(u, v):
    d = math.hypot(u - 0.5, v - 0.5) / 0.7071
    return d * d


def stone(w, h, rng):
    # Yellow stone: broad clouds down to a few pixels, and veins running across them.
    n = field(w, h, rng, 190.0, 6, 2)
    tones = []
    for y in range(h):
        tones.append([0.7 + 0.55 * (nv - 0.5) - 0.45 * abs(math.sin(x * 0.0095 + y * 0.0042 + nv * 6.0)) ** 12
                      for x, nv in enumerate(n[y])])
    def colour(t):
        k = 0.68 + 0.4 * t
        return 232 * k, 214 * k, 170 * (k - 0.05)
    return [[min(1.0, max(0.0, t)) for t in row] for row in tones], colour, 96


def parchment(tint):
    def shade(w, h, rng):
        n = field(w, h, rng, 260.0, 7, 2)
        tones = []
        for y in range(h):
            v = y / h
            tones.append([min(1.0, max(0.0, 0.75 + 0.6 * (nv - 0.5) - 0.5 * vignette(x / w, v)))
                          for x, nv in enumerate(n[y])])
        def colour(t):
            k = 0.7 + 0.32 * t
            return tint[0] * k, tint[1] * k, tint[2] * k
        return tones, colour, 80
    return shade


GRAIN_TILE = 400


def grain(base, depth):
    # Frosted: specks of about two pixels. They repeat every GRAIN_TILE pixels across, which no eye finds in a grain
    # and which keeps the file small.
    def shade(w, h, rng):
        speck = field(GRAIN_TILE, h, rng, 2.6, 2, 2)
        tones = [[min(1.0, max(0.0, 0.5 + 1.4 * (speck[y][x % GRAIN_TILE] - 0.5))) for x in range(w)]
                 for y in range(h)]
        def colour(t):
            k = 1 + depth * (t - 0.5)
            return base[0] * k, base[1] * k, base[2] * k
        return tones, colour, max(2, int(base[0] * depth) + 1)
    return shade


def vein(w, h, rng):
    # The paper that the paper texture multiplies the picture with: dark enough that white text stays readable
    # over the lightest picture, with pale fibres along the isolines of a slow noise.
    n = field(w, h, rng, 240.0, 6, 2)
    strands = field(w, h, rng, 150.0, 4, 2)
    tones = []
    for y in range(h):
        tones.append([min(1.0, max(0.0, 0.5 + 0.6 * (nv - 0.5) + 0.4 * max(0.0, 1 - abs(sv - 0.5) * 45)))
                      for nv, sv in zip(n[y], strands[y])])
    def colour(t):
        k = 84 + 32 * t
        return k, k * 0.95, k * 0.86
    return tones, colour, 33


# ---------------------------------------------------------------------------------------------- SVG scenes

def svg(width, height, body, background):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n%s\n</svg>\n'
            % (width, height, width, height, background, body))


def gradient(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%.3f" stop-color="%s"%s/>' % (o, c, ' stop-opacity="%.2f"' % a if a < 1 else "")
                for o, c, a in stops)
    return ('<defs><linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient></defs>'
            % (gid, x1, y1, x2, y2, s))


def radial(gid, stops):
    s = "".join('<stop offset="%.3f" stop-color="%s" stop-opacity="%.2f"/>' % (o, c, a) for o, c, a in stops)
    return '<defs><radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient></defs>' % (gid, s)


def filled(w, h, fill):
    return '<rect width="%d" height="%d" fill="%s"/>' % (w, h, fill)


def vertical(w, h, gid, stops):
    return gradient(gid, stops) + filled(w, h, "url(#%s)" % gid)


def ridge(w, h, rng, base, rough, color, opacity=1.0):
    points = []
    steps = 14
    for i in range(steps + 1):
        x = w * i / steps
        y = h * base + rng.uniform(-rough, rough) * h
        points.append((x, y))
    d = "M0,%d " % h + " ".join("L%.1f,%.1f" % p for p in points) + " L%d,%d Z" % (w, h)
    return '<path d="%s" fill="%s" fill-opacity="%.2f"/>' % (d, color, opacity)


def mountains(w, h, rng, colors, top=0.45):
    parts = []
    for i, c in enumerate(colors):
        parts.append(ridge(w, h, rng, top + i * 0.12, 0.06 - i * 0.01, c, 0.9))
    return "".join(parts)


def cloud(x, y, s, color="#FFFFFF", opacity=0.9):
    return ('<g fill="%s" fill-opacity="%.2f"><ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"/>'
            '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"/><ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"/></g>'
            % (color, opacity, x, y, s, s * 0.55, x - s * 0.6, y + s * 0.1, s * 0.6, s * 0.4, x + s * 0.65,
               y + s * 0.12, s * 0.55, s * 0.38))


def scatter(w, h, rng, count, make):
    return "".join(make(rng.uniform(0, w), rng.uniform(0, h), rng) for _ in range(count))


def petal(x, y, rng, color="#F4A7B9"):
    a = rng.uniform(0, 180)
    s = rng.uniform(4, 9)
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" fill-opacity="%.2f" transform="rotate(%.0f %.1f %.1f)"/>'
            % (x, y, s, s * 0.55, color, rng.uniform(0.45, 0.85), a, x, y))


def flake(x, y, rng):
    return '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" fill-opacity="%.2f"/>' % (
        x, y, rng.uniform(1.2, 3.6), rng.uniform(0.5, 0.95))


def star(x, y, rng, bright):
    if bright:
        return '<circle cx="%.1f" cy="%.1f" r="%.2f" fill="#FFFFFF" fill-opacity="%.2f"/>' % (
            x, y, rng.uniform(0.4, 1.6), rng.uniform(0.3, 0.95))
    # Where text may lie: faint, so the light grey text stays readable over them.
    return '<circle cx="%.1f" cy="%.1f" r="%.2f" fill="#A9BCFF" fill-opacity="%.2f"/>' % (
        x, y, rng.uniform(0.4, 1.3), rng.uniform(0.05, 0.1))


def leaf(x, y, s, angle, color, opacity=0.85):
    return ('<path d="M0,0 C%.1f,%.1f %.1f,%.1f 0,%.1f C%.1f,%.1f %.1f,%.1f 0,0 Z" fill="%s" fill-opacity="%.2f" '
            'transform="translate(%.1f %.1f) rotate(%.0f)"/>'
            % (s * 0.45, s * 0.2, s * 0.4, s * 0.8, s, -s * 0.4, s * 0.8, -s * 0.45, s * 0.2, color, opacity, x, y,
               angle))


def boat(x, y, s):
    return ('<g fill="#8497A2" fill-opacity="0.85"><path d="M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z"/>'
            '<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill-opacity="0.55"/></g>'
            % (x - s, y, x + s, y, x, y + s * 0.45, x - s, y, x, y - s * 1.3, x, y - s * 0.05, x + s * 0.7,
               y - s * 0.1))


def scene(name, w, h, rng):
    m = min(w, h)
    if name == "tiaowen":
        bg = filled(w, h, "#F3EFE6")
        body = "".join('<rect x="%d" y="0" width="%d" height="%d" fill="#E6DDCB" fill-opacity="0.7"/>'
                       % (x, m // 24, h) for x in range(0, w, m // 12))
        return bg, body
    if name == "xingkonglan":
        bg = vertical(w, h, "g", [(0, "#0B1233", 1), (0.6, "#17265A", 1), (1, "#243A78", 1)])
        # Bright stars only along the left edge, beside the text; the rest of the
        # sky, behind the text, has faint ones.
        body = scatter(w, h, rng, int(w * h / 900),
                       lambda x, y, g: star(x, y, g, x < w * 0.12))
        body += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#6F8BD8" fill-opacity="0.12"/>' % (
            w * 0.6, h * 0.35, w * 0.6, h * 0.12)
        return bg, body
    if name == "guzhou":
        bg = vertical(w, h, "g", [(0, "#E9EEF0", 1), (0.55, "#DCE5E8", 1), (1, "#C9D7DC", 1)])
        body = mountains(w, h, rng, ["#B8C6CC", "#A5B6BD"], 0.42)
        body += '<rect y="%.1f" width="%d" height="%.1f" fill="#D5E1E5"/>' % (h * 0.62, w, h * 0.38)
        body += "".join('<rect x="%.1f" y="%.1f" width="%.1f" height="1" fill="#FFFFFF" fill-opacity="0.7"/>'
                        % (rng.uniform(0, w), rng.uniform(h * 0.64, h), rng.uniform(m * 0.05, m * 0.2))
                        for _ in range(30))
        body += boat(w * 0.62, h * 0.66, m * 0.06)
        return bg, body
    if name == "yijiangnan":
        bg = vertical(w, h, "g", [(0, "#EEF0E6", 1), (1, "#DDE3D2", 1)])
        body = mountains(w, h, rng, ["#C4CEBC", "#AEBCA7", "#9DAE97"], 0.5)
        for i in range(9):
            x = w * (0.08 + i * 0.035)
            body += '<path d="M%.1f,0 Q%.1f,%.1f %.1f,%.1f" stroke="#7F9A6E" stroke-opacity="0.45" fill="none" stroke-width="1.2"/>' % (
                x, x + m * 0.05, h * 0.2, x - m * 0.02, h * (0.28 + 0.02 * i))
        return bg, body
    if name == "xiake":
        bg = vertical(w, h, "g", [(0, "#F1ECE2", 1), (1, "#E2D8C6", 1)])
        # Ink-wash in pale tones: the swordsman stands on the near ridge in a grey light enough for the text.
        body = mountains(w, h, rng, ["#D6CCBA", "#C0B4A0", "#B3A793"], 0.55)
        x, y, s = w * 0.3, h * 0.58, m * 0.07
        body += ('<g fill="#968B7A" fill-opacity="0.9"><circle cx="%.1f" cy="%.1f" r="%.1f"/>'
                 '<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z"/><rect x="%.1f" y="%.1f" width="%.1f" height="1.5" transform="rotate(-35 %.1f %.1f)"/></g>'
                 % (x, y - s * 1.2, s * 0.35, x - s * 0.6, y + s, x + s * 0.6, y + s, x, y - s * 0.9, x, y - s * 0.5,
                    s * 2.2, x, y - s * 0.5))
        body += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#C9563C" fill-opacity="0.6"/>' % (w * 0.78, h * 0.16, m * 0.07)
        return bg, body
    if name == "youzhisan":
        bg = vertical(w, h, "g", [(0, "#F6E9E6", 1), (1, "#EBD3CE", 1)])
        cx, cy, r = w * 0.7, h * 0.45, m * 0.28
        body = '<path d="M%.1f,%.1f A%.1f,%.1f 0 0 1 %.1f,%.1f Z" fill="#C8553D" fill-opacity="0.55"/>' % (
            cx - r, cy, r, r * 0.8, cx + r, cy)
        for i in range(1, 8):
            a = math.pi * i / 8
            body += '<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#B47462" stroke-opacity="0.4"/>' % (
                cx, cy - r * 0.8, cx - r * math.cos(a), cy - r * 0.8 * math.sin(a) * 0 + 0)
        body += '<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#A87462" stroke-width="2" stroke-opacity="0.6"/>' % (
            cx, cy - r * 0.8, cx, cy + r * 1.1)
        body += scatter(w, h, rng, 20, lambda x, y, g: petal(x, y, g, "#E58C8A"))
        return bg, body
    if name == "jianbian1":
        return gradient("g", [(0, "#FBD3E9", 1), (1, "#BB9BE8", 1)], 0, 0, 1, 1) + filled(w, h, "url(#g)"), ""
    if name == "jianbian2":
        return gradient("g", [(0, "#C2F0E4", 1), (1, "#9CC8F2", 1)], 0, 0, 1, 1) + filled(w, h, "url(#g)"), ""
    if name == "bowu":
        bg = vertical(w, h, "g", [(0, "#E7ECEF", 1), (1, "#D3DCE2", 1)])
        body = mountains(w, h, rng, ["#C4CFD6", "#B3C0C9"], 0.5)
        body += "".join('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#FFFFFF" fill-opacity="0.35"/>'
                        % (rng.uniform(0, w), rng.uniform(h * 0.3, h), rng.uniform(m * 0.4, m), m * 0.05)
                        for _ in range(8))
        return bg, body
    if name == "luohua":
        bg = vertical(w, h, "g", [(0, "#FDF1F3", 1), (1, "#F7DDE3", 1)])
        return bg, scatter(w, h, rng, int(w * h / 3000), petal)
    if name == "luoxue":
        bg = vertical(w, h, "g", [(0, "#C9DCEB", 1), (1, "#EAF2F8", 1)])
        return bg, scatter(w, h, rng, int(w * h / 1200), flake)
    if name == "qingkong":
        bg = vertical(w, h, "g", [(0, "#8EC5F0", 1), (1, "#E3F1FB", 1)])
        body = "".join(cloud(rng.uniform(0, w), rng.uniform(0, h * 0.7), rng.uniform(m * 0.08, m * 0.16))
                       for _ in range(6))
        return bg, body
    if name == "conglin":
        bg = vertical(w, h, "g", [(0, "#E4EFE0", 1), (1, "#C5DDBF", 1)])
        body = "".join(leaf(rng.uniform(0, w), h + rng.uniform(-m * 0.1, m * 0.05), rng.uniform(m * 0.2, m * 0.45),
                            rng.uniform(140, 220), rng.choice(["#8DB87E", "#A3C893", "#80AB72"]), 0.65)
                       for _ in range(24))
        return bg, body
    if name == "zhiwu":
        bg = filled(w, h, "#F5F3EA")
        body = "".join(leaf(cx + rng.uniform(-m * 0.1, m * 0.1), cy + rng.uniform(-m * 0.1, m * 0.1),
                            rng.uniform(m * 0.12, m * 0.25), rng.uniform(0, 360), rng.choice(["#8DB48E", "#A7C7A0"]), 0.75)
                       for cx, cy in ((0, 0), (w, h), (w, 0)) for _ in range(6))
        return bg, body
    if name == "maomi":
        bg = filled(w, h, "#FBF4EA")
        x, y, s = w * 0.78, h * 0.86, m * 0.12
        # One flat grey-brown for the whole cat, so where its parts overlap it gets no darker than the text allows.
        body = ('<g fill="#AEA195"><ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f"/>'
                '<circle cx="%.1f" cy="%.1f" r="%.1f"/><path d="M%.1f,%.1f l%.1f,%.1f l%.1f,%.1f Z"/>'
                '<path d="M%.1f,%.1f l%.1f,%.1f l%.1f,%.1f Z"/></g>'
                % (x, y, s, s * 0.6, x - s * 0.9, y - s * 0.5, s * 0.45, x - s * 1.25, y - s * 0.75, s * 0.15,
                   -s * 0.45, s * 0.2, s * 0.3, x - s * 0.8, y - s * 0.85, s * 0.15, -s * 0.4, s * 0.2, s * 0.35))
        for _ in range(7):
            px, py = rng.uniform(0, w), rng.uniform(0, h * 0.7)
            body += '<g fill="#C9B8A6" fill-opacity="0.5"><circle cx="%.1f" cy="%.1f" r="5"/><circle cx="%.1f" cy="%.1f" r="2.2"/><circle cx="%.1f" cy="%.1f" r="2.2"/><circle cx="%.1f" cy="%.1f" r="2.2"/></g>' % (
                px, py, px - 5, py - 6, px, py - 8, px + 5, py - 6)
        return bg, body
    if name == "guaishou":
        bg = filled(w, h, "#E8F5EE")
        body = ""
        for i in range(4):
            x, y, s = rng.uniform(0.1, 0.9) * w, rng.uniform(0.15, 0.9) * h, rng.uniform(m * 0.06, m * 0.11)
            c = rng.choice(["#9ED9B5", "#B7C8F2", "#F5C6A5"])
            body += ('<g><circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" fill-opacity="0.8"/>'
                     '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF"/><circle cx="%.1f" cy="%.1f" r="%.1f" fill="#8E8E8E"/></g>'
                     % (x, y, s, c, x, y - s * 0.2, s * 0.35, x, y - s * 0.15, s * 0.15))
        return bg, body
    if name == "yuanshan":
        bg = vertical(w, h, "g", [(0, "#F2F4F1", 1), (1, "#DDE6E3", 1)])
        return bg, mountains(w, h, rng, ["#C9D6D2", "#AFC1BC", "#93AAA4"], 0.48)
    if name == "shatan":
        bg = vertical(w, h, "g", [(0, "#BFE3F0", 1), (0.45, "#9AD1E6", 1), (0.46, "#F3E3C3", 1), (1, "#E9D3A6", 1)])
        body = '<path d="M0,%.1f Q%.1f,%.1f %d,%.1f L%d,%.1f L0,%.1f Z" fill="#FFFFFF" fill-opacity="0.5"/>' % (
            h * 0.46, w * 0.5, h * 0.5, w, h * 0.46, w, h * 0.48, h * 0.49)
        return bg, body
    if name == "yunduo":
        bg = vertical(w, h, "g", [(0, "#A8D0F5", 1), (1, "#D9ECFB", 1)])
        body = "".join(cloud(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(m * 0.1, m * 0.22), "#FFFFFF", 0.85)
                       for _ in range(9))
        return bg, body
    if name == "zhuye":
        bg = filled(w, h, "#EEF4E8")
        body = ""
        for i in range(3):
            x = w * (0.12 + 0.08 * i)
            body += '<rect x="%.1f" y="0" width="%.1f" height="%d" fill="#9DBB8A" fill-opacity="0.55"/>' % (x, m * 0.025, h)
            for j in range(0, h, int(m * 0.18)):
                body += '<rect x="%.1f" y="%d" width="%.1f" height="2" fill="#EEF4E8"/>' % (x, j, m * 0.025)
        body += "".join(leaf(w * rng.uniform(0.1, 0.45), h * rng.uniform(0, 1), m * rng.uniform(0.12, 0.2),
                             rng.uniform(200, 330), "#6E9A5A", 0.6) for _ in range(14))
        return bg, body
    if name == "ditu":
        bg = filled(w, h, "#F2EAD8")
        body = "".join('<line x1="%d" y1="0" x2="%d" y2="%d" stroke="#C8B896" stroke-opacity="0.4"/>' % (x, x, h)
                       for x in range(0, w, 40))
        body += "".join('<line x1="0" y1="%d" x2="%d" y2="%d" stroke="#C8B896" stroke-opacity="0.4"/>' % (y, w, y)
                        for y in range(0, h, 40))
        for k in range(5):
            cx, cy = rng.uniform(0, w), rng.uniform(0, h)
            for r in range(1, 4):
                body += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="#A68B5B" stroke-opacity="0.35"/>' % (
                    cx, cy, r * m * 0.05, r * m * 0.035)
        return bg, body
    if name == "xiangyun":
        bg = filled(w, h, "#F7EFE2")
        body = ""
        for _ in range(8):
            x, y, s = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(m * 0.06, m * 0.12)
            body += ('<g fill="none" stroke="#D2A86A" stroke-opacity="0.55" stroke-width="2">'
                     '<path d="M%.1f,%.1f a%.1f,%.1f 0 1 1 %.1f,0 a%.1f,%.1f 0 1 1 %.1f,0"/>'
                     '<path d="M%.1f,%.1f q%.1f,%.1f %.1f,0"/></g>'
                     % (x - s, y, s * 0.5, s * 0.5, s, s * 0.5, s * 0.5, s, x - s * 1.3, y + s * 0.4, s * 1.3, s * 0.5,
                        s * 2.6))
        return bg, body
    raise KeyError(name)


INNER_PALETTES = [
    ("#F9E7D2", "#F1C9A5"), ("#E3F0F7", "#B7D6EA"), ("#EDE7F6", "#C9B8E8"), ("#E6F4EA", "#B9DEC4"),
    ("#FFF5D7", "#F6DB8F"), ("#F6E1E1", "#E6B0B0"), ("#E9EEF3", "#AEBBC8"), ("#F2EEE3", "#D5CAB0"),
    ("#DFF3F1", "#9ED5CF"), ("#F8EDF5", "#E2B9D6"), ("#ECF2E2", "#C5D6A6"), ("#E8E8F5", "#A9A9D9"),
    ("#FBEFE8", "#EDBFA3"), ("#E4EEF9", "#8FB5E4"), ("#F3F3EE", "#C2C2B0"), ("#EAF6F6", "#A7D8D8"),
    ("#FDF3F0", "#F2C2B4"), ("#EFF1E9", "#B6C2A0"),
]


def inner(index, w, h, rng):
    a, b = INNER_PALETTES[index]
    kind = index % 6
    bg = gradient("g", [(0, a, 1), (1, b, 1)], 0, 0, 1, 1) + filled(w, h, "url(#g)")
    m = min(w, h)
    body = ""
    if kind == 1:
        body = "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" fill-opacity="%.2f"/>'
                       % (rng.uniform(0, w), rng.uniform(0, h), rng.uniform(m * 0.05, m * 0.3), rng.uniform(0.1, 0.3))
                       for _ in range(10))
    elif kind == 2:
        body = "".join('<path d="M0,%.1f Q%.1f,%.1f %d,%.1f" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="%.1f" fill="none"/>'
                       % (h * t, w * 0.5, h * (t + rng.uniform(-0.1, 0.1)), w, h * t, rng.uniform(1, 4))
                       for t in [i / 12 for i in range(13)])
    elif kind == 3:
        body = mountains(w, h, rng, [b, a], 0.6)
    elif kind == 4:
        s = m // 8
        body = "".join('<rect x="%d" y="%d" width="%d" height="%d" fill="#FFFFFF" fill-opacity="0.18"/>' % (x, y, s, s)
                       for x in range(0, w, 2 * s) for y in range(((x // (2 * s)) % 2) * s, h, 2 * s))
    elif kind == 5:
        body = scatter(w, h, rng, 40, lambda x, y, g: leaf(x, y, m * 0.05, g.uniform(0, 360), "#FFFFFF", 0.35))
    return bg, body


# ---------------------------------------------------------------------------------------------- effects

def water(w, h, rng):
    # Drops on a darkened pane: the pane keeps white text readable over the lightest picture; each drop is a faint
    # dark lens with a pale rim and a small glint, none of them light enough to swallow the text.
    parts = [radial("drop", [(0, "#000000", 0.0), (0.7, "#000000", 0.1), (0.9, "#FFFFFF", 0.13), (1, "#FFFFFF", 0.0)]),
             '<rect width="%d" height="%d" fill="#0B1620" fill-opacity="0.68"/>' % (w, h)]
    m = min(w, h)
    for _ in range(int(w * h / 700)):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(m * 0.003, m * 0.012) if rng.random() < 0.9 else rng.uniform(m * 0.012, m * 0.025)
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#drop)"/>' % (x, y, r, r * 1.1))
        parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" fill-opacity="0.15"/>' % (
            x - r * 0.35, y - r * 0.4, max(0.4, r * 0.16)))
    return svg(w, h, "".join(parts), "")


def glass(color, opacity_top, opacity_bottom):
    return svg(360, 640, "", gradient("g", [(0, color, opacity_top), (1, color, opacity_bottom)])
               + filled(360, 640, "url(#g)"))


def effect_icon(index):
    rng = random.Random(SEED + 700)
    s = 62
    bg, body = scene("yuanshan", s, s, rng)
    sky = '<circle cx="44" cy="16" r="6" fill="#F3C969"/>'
    over = ""
    if index == 1:
        over = '<rect width="62" height="62" fill="#000000" fill-opacity="0.6"/>'
    elif index == 2:
        over = '<rect width="62" height="62" fill="#DBE0EA" fill-opacity="0.6"/>'
    elif index == 3:
        over = '<rect width="62" height="62" fill="#15181C" fill-opacity="0.72"/>' + "".join(
            '<rect y="%d" width="62" height="1" fill="#FFFFFF" fill-opacity="0.08"/>' % y for y in range(2, 62, 4))
    elif index == 4:
        over = '<rect width="62" height="62" fill="#FFFFFF" fill-opacity="0.5"/>' + "".join(
            '<rect y="%d" width="62" height="1" fill="#FFFFFF" fill-opacity="0.2"/>' % y for y in range(2, 62, 4))
    elif index == 5:
        over = '<rect width="62" height="62" fill="#4A4034" fill-opacity="0.62"/>' + "".join(
            '<path d="M%d,0 Q%d,31 %d,62" stroke="#B5A78F" stroke-opacity="0.3" fill="none"/>' % (x, x + 6, x - 4)
            for x in range(4, 62, 9))
    elif index == 6:
        over = '<rect width="62" height="62" fill="#0B1620" fill-opacity="0.6"/>' + "".join(
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" fill-opacity="0.35"/>'
            % (rng.uniform(0, 62), rng.uniform(0, 62), rng.uniform(1, 3.5)) for _ in range(26))
    return svg(s, s, sky + body + over, bg)


# ---------------------------------------------------------------------------------------------- main

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


TEXTURES = {
    "huangshiwen": stone,
    "yangpizhi": parchment((240, 226, 196)),
    "yangpizhi2": parchment((226, 206, 168)),
    "moshahei": grain((44, 44, 47), 0.5),
    "moshabai": grain((236, 236, 234), 0.07),
}

# Noise pictures are made at full window size, so that they stay sharp where a window shows them 1:1.
TEXTURE_PORTRAIT = (1000, 1600)
TEXTURE_LANDSCAPE = (1600, 1000)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    papers = os.path.join(root, "papers")
    images = os.path.join(root, "images")
    icons = os.path.join(root, "icons")
    for stem, (landscape, thumb) in VARIANTS.items():
        rng = random.Random("%d-%s" % (SEED, stem))
        sizes = [("", PORTRAIT)]
        if landscape:
            sizes.append(("_landscape", LANDSCAPE))
        if thumb:
            sizes.append(("_thumb", THUMB))
        for suffix, (w, h) in sizes:
            if stem in TEXTURES:
                tw, th = {"": TEXTURE_PORTRAIT, "_landscape": TEXTURE_LANDSCAPE}.get(suffix, (w, h))
                texture(os.path.join(papers, stem + suffix + ".png"), tw, th, rng, TEXTURES[stem])
            else:
                bg, body = scene(stem, w, h, rng)
                write(os.path.join(papers, stem + suffix + ".svg"), svg(w, h, body, bg))
    bg, body = scene("xiangyun", *LANDSCAPE, random.Random(SEED + 1))
    write(os.path.join(papers, "xiangyun_landscape.svg"), svg(LANDSCAPE[0], LANDSCAPE[1], body, bg))
    for i in range(18):
        bg, body = inner(i, 240, 240, random.Random(SEED + 100 + i))
        write(os.path.join(papers, "inner", "%02d.svg" % (i + 1)), svg(240, 240, body, bg))

    write(os.path.join(images, "img_effects_mask_glass_dark.svg"), glass("#15181C", 0.7, 0.78))
    write(os.path.join(images, "img_effects_mask_glass_light.svg"), glass("#FFFFFF", 0.56, 0.46))
    write(os.path.join(images, "img_effects_glass_water.svg"), water(*PORTRAIT, random.Random(SEED + 2)))
    write(os.path.join(images, "img_effects_glass_water_landscape.svg"), water(*LANDSCAPE, random.Random(SEED + 3)))
    texture(os.path.join(images, "img_effects_paper_vein.png"), *TEXTURE_PORTRAIT, random.Random(SEED + 4), vein)
    texture(os.path.join(images, "img_effects_paper_vein_landscape.png"), *TEXTURE_LANDSCAPE, random.Random(SEED + 5),
            vein)
    for i in range(7):
        write(os.path.join(icons, "ic_effects_item_%d.svg" % i), effect_icon(i))


if __name__ == "__main__":
    main()
