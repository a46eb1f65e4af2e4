# A stand-in for the setup program that mvpack copies into a distribution, sourced by the
# mvpack test scripts: a PE file (PE32, x86) of one 512-byte section of random bytes, as
# small as the format allows. The MS-DOS header points at the PE signature; the COFF header
# gives one section and a 224-byte optional header (its magic, 16 data directories, all
# empty); then the section header, and the section at offset 512. mvpack writes the record
# of the parts after it.
readonly PAYLOAD_RECORD_BYTES_PER_PART=40 PAYLOAD_RECORD_FIXED_BYTES=64
make_program() {  # make_program FILE
  {
    printf 'MZ'; head -c 58 /dev/zero; printf '\x40\x00\x00\x00'                        # e_lfanew = 64
    printf 'PE\x00\x00\x4c\x01\x01\x00'; head -c 12 /dev/zero; printf '\xe0\x00\x02\x01'   # 1 section, 224-byte optional header
    printf '\x0b\x01'; head -c 90 /dev/zero; printf '\x10\x00\x00\x00'; head -c 128 /dev/zero
    printf '.text\x00\x00\x00'; head -c 8 /dev/zero; printf '\x00\x02\x00\x00\x00\x02\x00\x00'; head -c 16 /dev/zero
    head -c $((512 - 352)) /dev/zero; head -c 512 /dev/urandom
  } > "$1"
}
# The program without the record of parts parts at its end.
without_record() {  # without_record PROGRAM PARTS
  head -c -$((PAYLOAD_RECORD_FIXED_BYTES + PAYLOAD_RECORD_BYTES_PER_PART * $2)) "$1"
}
