; A rom that changes its display in every frame, for bench/startup's measure of what playing
; costs: an 8 x 8 block crosses the 64 x 32 screen one cell a frame, wrapping at the right edge,
; over a still row of blocks. Run it in real time (tavik --realtime): the delay timer then
; holds each step to one 1/60 s frame.
;
;     python3 tools/tavik_asm.py bench/startup/every_frame.asm -o every_frame.ch8

x     = v0
y     = v1
tick  = v2
timer = v3
wall  = v4

        ld y, 24                ; the still row along the bottom
        ld i, block
        ld wall, 0
row:    drw wall, y, 8
        add wall, 16
        se wall, 64
        jp row
        ld x, 0
        ld y, 8
        drw x, y, 8
frame:  drw x, y, 8             ; erase the block where it was
        add x, 1
        drw x, y, 8             ; and draw it one cell on (the screen wraps it)
        ld tick, 1
        ld dt, tick
wait:   ld timer, dt
        se timer, 0
        jp wait
        jp frame

block:  db 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF
