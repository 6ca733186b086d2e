#!/usr/bin/env python3
"""Draws frame n of a looping frame animation as SVG.

Usage: frames.py KIND N COUNT OUT.svg, KIND one of: twinkle, sparkle, flag.
Frame N (1 .. COUNT) is at phase (N - 1) / COUNT of the loop, so the last frame leads back
into the first.
"""
import math
import sys

def star_points(cx, cy, outer, inner, points, turn):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn - 90 + i * 180 / points)
        out.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(out)


def twinkle(phase):
    """A gold star that swells, shrinks and rocks, with glints that come and go."""
    wave = math.sin(2 * math.pi * phase)
    outer = 44 + 10 * wave
    glint = max(0.0, math.sin(4 * math.pi * phase))
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
  <circle cx="60" cy="60" r="{50 + 6 * wave:.2f}" fill="#fff59d" opacity="{0.25 + 0.2 * wave:.2f}"/>
  <polygon points="{star_points(60, 60, outer, outer * 0.45, 5, 12 * wave)}" fill="#ffd600"
           stroke="#f57f17" stroke-width="4" stroke-linejoin="round"/>
  <g fill="#ffffff" opacity="{glint:.2f}">
    <polygon points="{star_points(98, 22, 12, 3, 4, 0)}"/>
    <polygon points="{star_points(20, 96, 9, 2, 4, 45)}"/>
  </g>
</svg>
"""


def sparkle(phase):
    """A white-gold four-pointed sparkle that flashes open, turns and fades."""
    size = math.sin(math.pi * phase)
    outer = 4 + 34 * size
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">
  <circle cx="40" cy="40" r="{4 + 20 * size:.2f}" fill="#fff9c4" opacity="{0.5 * size:.2f}"/>
  <polygon points="{star_points(40, 40, outer, outer * 0.22, 4, 90 * phase)}" fill="#fffde7"
           stroke="#ffca28" stroke-width="2" stroke-linejoin="round" opacity="{0.3 + 0.7 * size:.2f}"/>
</svg>
"""


def flag(phase):
    """A red flag with a yellow disc on a grey pole, rippling in the wind."""
    def edge(y0, x):
        # The ripple grows towards the free end and travels outwards.
        return y0 + (x - 14) / 80 * 9 * math.sin(2 * math.pi * ((x - 14) / 60 - phase))

    xs = [14 + 4 * i for i in range(21)]
    top = [f"{x},{edge(12, x):.2f}" for x in xs]
    bottom = [f"{x},{edge(68, x):.2f}" for x in reversed(xs)]
    disc_y = edge(40, 54)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="100" height="120" viewBox="0 0 100 120">
  <rect x="6" y="4" width="8" height="114" rx="3" fill="#90a4ae" stroke="#455a64" stroke-width="2"/>
  <circle cx="10" cy="6" r="6" fill="#ffd600" stroke="#f57f17" stroke-width="2"/>
  <polygon points="{' '.join(top + bottom)}" fill="#e53935" stroke="#8e1c1a" stroke-width="2"
           stroke-linejoin="round"/>
  <circle cx="54" cy="{disc_y:.2f}" r="12" fill="#ffeb3b"/>
</svg>
"""


def main():
    kinds = {"twinkle": twinkle, "sparkle": sparkle, "flag": flag}
    if len(sys.argv) != 5 or sys.argv[1] not in kinds:
        sys.exit("usage: frames.py twinkle|sparkle|flag N COUNT OUT.svg")
    kind, n, count, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    if not 1 <= n <= count:
        sys.exit(f"frames.py: frame {n} is not between 1 and {count}")
    with open(out, "w") as f:
        f.write(kinds[kind]((n - 1) / count))


if __name__ == "__main__":
    main()
