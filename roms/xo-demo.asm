; Tavik XO-CHIP demo: four colours and a sampled sound.
;
; Three 8 x 8 blocks cross the 64 x 32 screen, each in a colour of its own: the top one drawn
; into plane 1, the middle one into plane 2, the bottom one into both planes from 16 bytes
; (8 for each plane). Where the blocks meet a plane-1 and a plane-2 block, their cell shows the
; colour of both. A striped frame in plane 2 stands still around them, cleared and redrawn with
; them each frame. The sound plays the pattern at "wave" in a loop while the blocks move, its
; pitch rising a step every frame and wrapping round: a siren that never stops.
;
; Rebuild the rom from this listing with
;     python3 tools/tavik_asm.py roms/xo-demo.asm -o roms/tavik-xo-demo.ch8
; and run it as XO-CHIP in real time:
;     scripts/run --profile xochip --realtime roms/tavik-xo-demo.ch8

xochip

top_x   = v1
mid_x   = v2
low_x   = v3
row     = v4
pitch_v = v5
timer   = v6
frame_x = v7
frame_y = v8

start:
        ld i, long wave         ; the long load reaches all of memory
        audio
        ld pitch_v, 100
        ld top_x, 0
        ld mid_x, 20
        ld low_x, 40

loop:
        plane 3
        cls
        ; The frame: plane 2 alone, four stripes at the screen's edges.
        plane 2
        ld i, stripe
        ld frame_x, 0
        ld frame_y, 0
edges:  drw frame_x, frame_y, 1
        ld frame_y, 31
        drw frame_x, frame_y, 1
        ld frame_y, 0
        add frame_x, 8
        se frame_x, 64
        jp edges

        ; The blocks.
        plane 1
        ld i, block
        ld row, 4
        drw top_x, row, 8
        plane 2
        ld row, 12
        drw mid_x, row, 8
        plane 3
        ld i, both_block
        ld row, 20
        drw low_x, row, 8

        add top_x, 1
        add mid_x, 2
        add low_x, 3

        ; The sound: the timer kept above 0 plays one unbroken wave; the pitch climbs.
        add pitch_v, 1
        pitch pitch_v
        ld timer, 4
        ld st, timer

        ; One frame: the delay timer's next tick.
        ld timer, 1
        ld dt, timer
wait:   ld timer, dt
        se timer, 0
        jp wait
        jp loop

stripe:
        bits8 "##..##.."
block:
        bits8 "########"
        bits8 "#......#"
        bits8 "#.####.#"
        bits8 "#.#..#.#"
        bits8 "#.#..#.#"
        bits8 "#.####.#"
        bits8 "#......#"
        bits8 "########"
both_block:
        ; plane 1
        bits8 "########"
        bits8 "########"
        bits8 "####...."
        bits8 "####...."
        bits8 "####...."
        bits8 "####...."
        bits8 "########"
        bits8 "########"
        ; plane 2
        bits8 "########"
        bits8 "########"
        bits8 "....####"
        bits8 "....####"
        bits8 "....####"
        bits8 "....####"
        bits8 "########"
        bits8 "########"
wave:
        ; Two periods of a wave with a notch in each: 64 samples up, 64 down.
        db 0xFF, 0xFF, 0xF0, 0xFF, 0x00, 0x00, 0x0F, 0x00
        db 0xFF, 0xFF, 0xF0, 0xFF, 0x00, 0x00, 0x0F, 0x00
