#!/usr/bin/env python3
"""Seeded random input lines for calc-probe, the same for a given seed on
every machine, so that two builds of the probe can be compared byte for byte.

  probe_cases.py calculations COUNT SEED   TEXT1<TAB>OP<TAB>TEXT2<TAB>MARK lines
  probe_cases.py values COUNT SEED         20 hex digits of an 80-bit value

The operand texts mix everyday numbers, long mantissas, exponents at and
beyond the ends of the double and extended ranges, subnormals, the overflow
borders, zeros with either sign and texts that are no number at all, with
every operation and decimal mark. The values mix random bit patterns with
zeros, subnormals, infinities, NaNs, unnormals, the ends of the range and the
extended neighbours of decimals whose 16th digit decides the rounding.
"""
import bisect
import itertools
import random
import sys


class Draw:
    """Random choices from one seeded generator. Python's own helpers
    (choice, randint) are slow enough to dominate the run, so everything is
    drawn from random() and getrandbits(), whose results a seed fixes."""

    def __init__(self, seed):
        generator = random.Random(seed)
        self.random = generator.random
        self.bits = generator.getrandbits

    def below(self, n):
        return int(self.random() * n)

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def pick(self, items):
        return items[self.below(len(items))]

    def chance(self, probability):
        return self.random() < probability

    def digits(self, count, first_nonzero=True):
        text = "".join(f"{self.bits(64) % 10**18:018d}" for _ in range(-(-count // 18)))[:count]
        if first_nonzero and text:
            text = self.pick("123456789") + text[1:]
        return text


OPERATIONS = "+-x/"

# Digits of the borders: the largest finite extended value, the largest
# double, the smallest normal and subnormal double and extended values.
BORDERS = [
    ("118973149535723176502126385303", 4932),
    ("17976931348623157081452742373", 308),
    ("22250738585072013830902327173", -308),
    ("49406564584124654417656879286", -324),
    ("33621031431120935062626778173", -4932),
    ("36451995318824746025284059336", -4951),
]

NOT_NUMBERS = [
    "", " ", "   ", "+", "-", "e5", "E", ".e", "- 5", "--5", "+-5", "1e+-5",
    "1e 5", "1 e5", "1 000", "0x10", "INF", "NAN", "inf", "nan", "12abc",
    "1.2.3", "1e5.5", "$10", "1_000", "\t12", "12\t", "1\n2", "1\x00", "\xa012",
    "\xff", "\\", "1e5000", "1e-5000", "1e50000", "1.2e4932", "1e4933",
    "1e4999", "9" * 4933, "0." + "9" * 4933,
]

EXPONENT_RANGES = [(300, 330), (4890, 4960), (495, 505), (4990, 5010), (-330, -300),
                   (-4960, -4890), (-5010, -4990), (-4999, 4999)]


def sign(draw):
    return draw.pick(["", "", "", "-", "+"])


def exponent(draw, low, high):
    value = draw.between(low, high)
    marker = draw.pick("eE")
    if value < 0:
        return f"{marker}-{-value}"
    return f"{marker}{draw.pick(['', '+'])}{draw.pick(['', '0', '00'])}{value}"


def everyday(draw):
    text = draw.digits(draw.between(1, 7))
    if draw.chance(0.6):
        text += "." + draw.digits(draw.between(0, 7), first_nonzero=False)
    if draw.chance(0.2):
        text += exponent(draw, -20, 20)
    return sign(draw) + text


def long_mantissa(draw):
    count = draw.between(17, 40) if draw.chance(0.5) else draw.between(40, 120)
    if draw.chance(0.01):
        count = draw.between(4890, 5100)
    text = draw.digits(count)
    point = draw.between(0, len(text))
    text = text[:point] + "." + text[point:]
    if draw.chance(0.5):
        text += exponent(draw, -400, 400)
    return sign(draw) + text


def far_exponent(draw):
    mantissa = draw.digits(draw.between(1, 20))
    if draw.chance(0.5):
        mantissa = mantissa[0] + "." + mantissa[1:]
    return sign(draw) + mantissa + exponent(draw, *draw.pick(EXPONENT_RANGES))


def border(draw):
    """The digits of a border, cut or lengthened, with the last ones changed."""
    text, power = draw.pick(BORDERS)
    text = text[: draw.between(1, len(text))]
    if draw.chance(0.6):
        text = text[:-1] + draw.pick("0123456789") + draw.digits(draw.between(0, 3), False)
    return sign(draw) + text[0] + "." + text[1:] + f"e{power}"


def subnormal(draw):
    mantissa = draw.digits(draw.between(1, 21))
    return sign(draw) + mantissa[0] + "." + mantissa[1:] + f"e{draw.between(-4970, -4932)}"


def zero(draw):
    return sign(draw) + draw.pick(["0", "0.", ".0", ".", "0.000", "000", "0e0", "0e4999",
                                   "0e-4999", ".e5", "0." + "0" * draw.between(1, 40)])


def not_a_number(draw):
    if draw.chance(0.5):
        return draw.pick(NOT_NUMBERS)
    length = draw.between(0, 12)
    if draw.chance(0.8):
        return "".join(draw.pick("0123456789+-.,eE \t") for _ in range(length))
    return "".join(chr(draw.between(1, 255)) for _ in range(length))


OPERAND_KINDS = [everyday, long_mantissa, far_exponent, border, subnormal, zero, not_a_number]
OPERAND_WEIGHTS = list(itertools.accumulate([30, 8, 14, 8, 6, 8, 10]))


def operand(draw, mark):
    kind = OPERAND_KINDS[bisect.bisect(OPERAND_WEIGHTS, draw.below(OPERAND_WEIGHTS[-1]))]
    text = kind(draw)
    if kind is not not_a_number and draw.chance(0.9):
        text = text.replace(".", mark)
    if draw.chance(0.05):
        text = " " * draw.between(1, 3) + text + " " * draw.between(0, 3)
    return text


# calc-probe's escapes, and \xHH for every other byte that is not printable ASCII.
ESCAPES = {code: f"\\x{code:02X}" for code in [*range(0x20), *range(0x7F, 0x100)]}
ESCAPES.update({ord("\\"): "\\\\", ord("\t"): "\\t", ord("\n"): "\\n", 0: "\\0"})


def needs_escapes(text):
    return not (text.isascii() and text.isprintable()) or "\\" in text


def calculation(draw):
    mark = draw.pick(".,") if draw.chance(0.97) else chr(draw.between(1, 255))
    first = operand(draw, mark)
    second = first if draw.chance(0.05) else operand(draw, mark)
    fields = [first, draw.pick(OPERATIONS), second, mark]
    return "\t".join(field.translate(ESCAPES) if needs_escapes(field) else field for field in fields)


BIAS = 16383
INTEGER_BIT = 1 << 63
LARGEST_SIGNIFICAND = (1 << 64) - 1


def nearest_extended(numerator, denominator):
    """The biased exponent and significand of the extended value nearest to
    numerator / denominator (ties to even), or None outside the normal range."""
    e2 = numerator.bit_length() - denominator.bit_length()
    if numerator << max(-e2, 0) < denominator << max(e2, 0):
        e2 -= 1
    shift = 63 - e2
    top, low = (numerator << shift, denominator) if shift >= 0 else (numerator, denominator << -shift)
    significand, rest = divmod(top, low)
    if 2 * rest > low or (2 * rest == low and significand & 1):
        significand += 1
    if significand >> 64:
        significand >>= 1
        e2 += 1
    biased = e2 + BIAS
    return (biased, significand) if 0 < biased < 0x7FFF else None


def nudged(draw, significand, reach):
    """A normal significand within reach steps of the given one."""
    return min(max(significand + draw.between(-reach, reach), INTEGER_BIT), LARGEST_SIGNIFICAND)


def decimal_neighbour(draw):
    """Near a decimal whose digits after the 15th are 5, 4999.. or 5000..:
    the cases where the 18-digit intermediate and the cut decide the text."""
    tail = draw.pick(["5", "4999", "49999", "5000", "50001", "4", "9999", "0"])
    tail += draw.digits(draw.between(0, 3), first_nonzero=False)
    decimal = int(draw.digits(15) + tail)
    power = (draw.between(-40, 20) if draw.chance(0.5) else draw.between(-4950, 4915)) - len(tail)
    if power >= 0:
        found = nearest_extended(decimal * 10**power, 1)
    else:
        found = nearest_extended(decimal, 10**-power)
    if found is None:
        return draw.between(1, 0x7FFE), INTEGER_BIT | draw.bits(63)
    biased, significand = found
    return biased, nudged(draw, significand, 2)


def value(draw):
    kind = draw.random()
    if kind < 0.2:
        biased, significand = draw.bits(15), draw.bits(64)
    elif kind < 0.3:  # zeros and subnormals, with and without the integer bit
        biased = 0
        significand = draw.pick([0, 1, draw.bits(64), INTEGER_BIT | draw.bits(63)])
    elif kind < 0.36:  # infinities, NaNs and their pseudo forms
        biased = 0x7FFF
        significand = draw.pick([INTEGER_BIT, 0, 1, 0xC000000000000000, draw.bits(64)])
    elif kind < 0.41:  # unnormals: the integer bit clear
        biased, significand = draw.between(1, 0x7FFE), draw.bits(63)
    elif kind < 0.61:  # about the plain notation's magnitudes
        biased, significand = BIAS + draw.between(-80, 80), INTEGER_BIT | draw.bits(63)
    elif kind < 0.71:
        biased, significand = draw.between(1, 0x7FFE), INTEGER_BIT | draw.bits(63)
    elif kind < 0.91:
        biased, significand = decimal_neighbour(draw)
    elif kind < 0.96:
        biased, significand = nearest_extended(draw.between(1, 10 ** draw.between(1, 19)), 1)
    else:  # the smallest normal and the largest finite value
        biased, significand = draw.pick([(1, INTEGER_BIT), (0x7FFE, LARGEST_SIGNIFICAND)])
        significand = nudged(draw, significand, 3)
    return f"{draw.bits(1) << 15 | biased:04X}{significand:016X}"


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("calculations", "values"):
        sys.exit("usage: probe_cases.py calculations|values COUNT SEED")
    draw = Draw(int(sys.argv[3]))
    make = calculation if sys.argv[1] == "calculations" else value
    lines = "".join(make(draw) + "\n" for _ in range(int(sys.argv[2])))
    sys.stdout.buffer.write(lines.encode("latin-1"))


if __name__ == "__main__":
    main()
