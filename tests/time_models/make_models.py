#!/usr/bin/env python3
"""Makes the time view's test files from circuit models, and numpy's responses of one of them.

Run from this folder: /usr/bin/python3 make_models.py (Debian's python3-numpy). The files:
  section_75.s1p   a 50 ohm line of 0.5 ns, a 75 ohm section of 1 ns, a matched 50 ohm load;
                   10 MHz .. 10 GHz in 10 MHz steps (a harmonic grid)
  open_end.s1p     a 50 ohm line of 1 ns ending open, same sweep
  short_end.s1p    the same line ending in a short
  delay_line.s2p   a matched 50 ohm line of 2.5 ns, 10 MHz .. 10 GHz
  section_odd.s1p  section_75's circuit on 5 MHz .. 3 GHz in 301 points (not a harmonic grid)
  section_odd_numpy.csv  numpy's step and impulse of section_odd.s1p (beta 6), made as the
                   viewers describe the transform: grid, window, padding, real inverse FFT
"""
import numpy as np

Z0 = 50.0


def line(z_load, z_line, delay, f):
    """The impedance looking into a lossless line of z_line ohms and `delay` seconds."""
    t = np.tan(2 * np.pi * f * delay)
    if np.isinf(z_load).all():
        return -1j * z_line / t
    return z_line * (z_load + 1j * z_line * t) / (z_line + 1j * z_load * t)


def section(f):
    z = line(np.full_like(f, Z0, dtype=complex), 75.0, 1e-9, f)
    rho = (z - Z0) / (z + Z0)
    return rho * np.exp(-2j * np.pi * f * 2 * 0.5e-9)


def write(name, f, columns, ports, comment):
    with open(name, "w") as out:
        out.write("! " + comment + "\n! computed from the circuit model (make_models.py)\n")
        out.write("# HZ S MA R 50\n")
        for k in range(len(f)):
            row = ["%.6f" % f[k]]
            for c in columns:
                row += ["%.12g" % abs(c[k]), "%.12g" % np.degrees(np.angle(c[k]))]
            out.write(" ".join(row) + "\n")


def kaiser_half(n, beta):
    k = np.arange(n + 1)
    return np.i0(beta * np.sqrt(np.clip(1 - (k / n) ** 2, 0, None))) / np.i0(beta)


def response(f, h, beta):
    points = len(f)
    df = f[-1] / points
    grid_f = df * np.arange(1, points + 1)
    dc = (h[0] - f[0] * (h[1] - h[0]) / (f[1] - f[0])).real
    re = np.interp(grid_f, np.concatenate(([0], f)), np.concatenate(([dc], h.real)))
    im = np.interp(grid_f, np.concatenate(([0], f)), np.concatenate(([0], h.imag)))
    grid = np.concatenate(([dc], re + 1j * im))
    w = kaiser_half(points, beta)
    size = 1
    while size < 4 * points:
        size *= 2
    spectrum = np.zeros(size // 2 + 1, dtype=complex)
    spectrum[: points + 1] = grid * w
    hr = np.fft.irfft(spectrum, size)
    step = np.cumsum(hr)
    impulse = hr * size / (w[0] + 2 * w[1:].sum())
    return np.arange(size) / (size * df), step, impulse


f = 10e6 * np.arange(1, 1001)
write("section_75.s1p", f, [section(f)], 1, "50 ohm line 0.5 ns, 75 ohm section 1 ns, 50 ohm load")
write("open_end.s1p", f, [np.exp(-2j * np.pi * f * 2e-9)], 1, "50 ohm line of 1 ns, open")
write("short_end.s1p", f, [-np.exp(-2j * np.pi * f * 2e-9)], 1, "50 ohm line of 1 ns, short")
s21 = np.exp(-2j * np.pi * f * 2.5e-9)
zero = np.zeros_like(s21)
write("delay_line.s2p", f, [zero, s21, s21, zero], 2, "matched 50 ohm line of 2.5 ns")

odd = np.linspace(5e6, 3e9, 301)
h = section(odd)
write("section_odd.s1p", odd, [h], 1, "section_75's circuit on 5 MHz .. 3 GHz, 301 points")
# numpy works from the values as the file holds them (12 digits).
mag = np.array([float("%.12g" % abs(x)) for x in h])
deg = np.array([float("%.12g" % np.degrees(np.angle(x))) for x in h])
t, step, impulse = response(odd, mag * np.exp(1j * np.radians(deg)), 6.0)
with open("section_odd_numpy.csv", "w") as out:
    out.write("time_s,step,impulse\n")
    for k in range(len(t)):
        out.write("%.17g,%.17g,%.17g\n" % (t[k], step[k], impulse[k]))
