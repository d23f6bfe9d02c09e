; Tavik demo: a SUPER-CHIP welcome screen with a ball to keep in play.
;
; The title "TAVIK" stands in hand-drawn 16 x 16 letters above a rule; below it a ball bounces
; around the field. Keypad key 4 moves the paddle left, key 6 moves it right. Each bounce off
; the paddle adds one to the counter at the top right (drawn in the large digit font); a ball
; that reaches the floor sets the counter back to 0. Every bounce beeps.
;
; Rebuild the rom from this listing with
;     python3 tools/tavik_asm.py roms/demo.asm -o roms/tavik-demo.ch8
;
; Screen layout in the 128 x 64 mode:
;     rows  2-17   the title, letters at x = 6, 26, 46, 66, 86
;     rows  4-13   the counter, three large digits at x = 106, 112, 118
;     row   19     the rule
;     rows 22-63   the field; the paddle's two rows are 60 and 61
;
; Pacing: a frame sets the delay timer to FRAME_TICKS as it begins and, its work done, waits
; for the timer to run out. In real time the timer ticks 60 times a second, so a frame lasts
; 1/30 s whatever the instructions per frame (from 15 on, a frame's usual work fits in its two
; ticks). In classic timing the timer ticks once every "register delay" instructions, so the
; wait costs at most 2 x 40 instructions at any delay the Options offer: there the emulator
; shows every drawing at once and each waits for the screen's refresh, and the frame's two
; drawings of the ball (erase, draw) hold it to about 30 a second too. A wait of many ticks
; would make the real-time frames long, and one of many instructions would make the
; real-time frames long and the classic ones depend on the delay.

; Registers
ball_x  = v5
ball_y  = v6
ball_dx = v7            ; 1 moving right, 0xFF moving left
ball_dy = v8            ; 1 moving down, 0xFF moving up
paddle  = v9            ; the paddle's left column
count   = va            ; bounces off the paddle since the last miss
draw_x  = vb
draw_y  = vc
loops   = vd
; v0-v4 are scratch; vf takes the flags.

; Layout
TITLE_X      = 6
TITLE_Y      = 2
LETTER_PITCH = 20
LETTERS      = 5
LETTER_BYTES = 32
COUNT_X      = 106
COUNT_Y      = 4
DIGIT_PITCH  = 6
RULE_Y       = 19
FIELD_TOP    = 22       ; the highest row the ball's top may reach
FLOOR        = 60       ; the lowest row the ball's top may reach: its bottom row is then 63
BALL_RIGHT   = 124      ; the ball is 4 cells wide: columns 124-127
PADDLE_Y     = 60
PADDLE_RIGHT = 112      ; the paddle is 16 cells wide: columns 112-127
PADDLE_STEP  = 2

; Keys and sounds
KEY_LEFT    = 4
KEY_RIGHT   = 6
BOUNCE_BEEP = 2         ; sound timer values: each ends in one beep
MISS_BEEP   = 8

; Pacing
FRAME_TICKS = 2

start:
        high                    ; 128 x 64 mode
        cls

        ; The title: five 16 x 16 letters stored one after another.
        ld i, letter_t
        ld draw_x, TITLE_X
        ld draw_y, TITLE_Y
        ld loops, LETTERS
title_loop:
        drw draw_x, draw_y, 0
        ld v0, LETTER_BYTES
        add i, v0
        add draw_x, LETTER_PITCH
        add loops, 0xFF         ; loops - 1
        se loops, 0
        jp title_loop

        ; The rule under the title, 8 cells at a time across all 128 columns.
        ld i, rule
        ld draw_x, 0
        ld draw_y, RULE_Y
rule_loop:
        drw draw_x, draw_y, 1
        add draw_x, 8
        se draw_x, 128
        jp rule_loop

        ld ball_x, 60
        ld ball_y, 30
        ld ball_dx, 1
        ld ball_dy, 1
        ld paddle, 56
        ld count, 0
        call draw_count
        call draw_ball
        call draw_paddle

; One frame: move the ball, then the paddle, then wait for the frame's time to pass.
frame:
        ld v0, FRAME_TICKS
        ld dt, v0
        call draw_ball          ; drawing again erases it
        call move_ball
        call draw_ball
        ld v4, KEY_LEFT
        sknp v4
        call paddle_left
        ld v4, KEY_RIGHT
        sknp v4
        call paddle_right
        call pace
        jp frame

; Moves the ball one cell along each axis, bouncing off the walls, the paddle and the floor.
move_ball:
        ld v0, ball_x
        add v0, ball_dx         ; the next column
        sne v0, 0xFF            ; past the left wall
        jp bounce_x
        sne v0, BALL_RIGHT+1    ; past the right wall
        jp bounce_x
        ld ball_x, v0
        jp move_y
bounce_x:
        ld v0, 0xFE             ; 1 xor 0xFE = 0xFF and back: turns the direction round
        xor ball_dx, v0
        add ball_x, ball_dx
        call beep
move_y:
        ld v0, ball_y
        add v0, ball_dy         ; the next row
        sne v0, FIELD_TOP-1
        jp bounce_y
        sne v0, PADDLE_Y-3      ; the ball's bottom row would reach the paddle's row
        jp at_paddle
        sne v0, FLOOR+1
        jp missed
keep_y:
        ld ball_y, v0
        ret
at_paddle:
        se ball_dy, 1           ; a ball rising from the floor passes the paddle's row
        jp keep_y
        ld v1, ball_x           ; it hits when ball_x + 3 >= paddle ...
        add v1, 3
        sub v1, paddle
        se vf, 1
        jp keep_y
        ld v1, paddle           ; ... and paddle + 15 >= ball_x
        add v1, 15
        sub v1, ball_x
        se vf, 1
        jp keep_y
        call draw_count         ; erase the old count
        add count, 1
        call draw_count
        jp bounce_y
missed:
        call draw_count
        ld count, 0
        call draw_count
        ld v0, MISS_BEEP
        ld st, v0
        jp turn_y
bounce_y:
        call beep
turn_y:
        ld v0, 0xFE
        xor ball_dy, v0
        add ball_y, ball_dy
        ret

beep:
        ld v0, BOUNCE_BEEP
        ld st, v0
        ret

paddle_left:
        sne paddle, 0
        ret
        call draw_paddle
        add paddle, 0x100-PADDLE_STEP  ; minus PADDLE_STEP, modulo 256
        jp draw_paddle          ; its return goes back to the frame

paddle_right:
        sne paddle, PADDLE_RIGHT
        ret
        call draw_paddle
        add paddle, PADDLE_STEP
        jp draw_paddle

draw_ball:
        ld i, ball
        drw ball_x, ball_y, 4
        ret

draw_paddle:
        ld i, paddle_sprite
        ld v0, PADDLE_Y
        drw paddle, v0, 0
        ret

; Draws the count as three large digits; drawing the same count again erases it.
draw_count:
        ld i, digits
        ld b, count             ; hundreds, tens and ones at digits
        ld v2, [i]              ; v0-v2 = the three digits
        ld draw_x, COUNT_X
        ld draw_y, COUNT_Y
        ld hf, v0
        drw draw_x, draw_y, 10
        add draw_x, DIGIT_PITCH
        ld hf, v1
        drw draw_x, draw_y, 10
        add draw_x, DIGIT_PITCH
        ld hf, v2
        drw draw_x, draw_y, 10
        ret

; Waits until the delay timer that the frame set as it began has run out.
pace:
        ld v0, dt
        se v0, 0
        jp pace
        ret

; Data ------------------------------------------------------------------------------------------

digits:
        db 0, 0, 0              ; the counter's digits, written by "ld b, count"

rule:
        bits8 "########"

ball:
        bits8 ".##....."
        bits8 "####...."
        bits8 "####...."
        bits8 ".##....."

; 16 x 16, only the top two rows lit.
paddle_sprite:
        bits16 ".##############."
        bits16 "################"
        db 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
        db 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0

letter_t:
        bits16 "################"
        bits16 "################"
        bits16 "################"
        bits16 "################"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"

letter_a:
        bits16 ".....######....."
        bits16 "...##########..."
        bits16 "..####....####.."
        bits16 ".####......####."
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "################"
        bits16 "################"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"

letter_v:
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 "####........####"
        bits16 ".####......####."
        bits16 ".####......####."
        bits16 "..####....####.."
        bits16 "..####....####.."
        bits16 "...####..####..."
        bits16 "...####..####..."
        bits16 "....########...."
        bits16 "....########...."
        bits16 ".....######....."
        bits16 "......####......"

letter_i:
        bits16 "..############.."
        bits16 "..############.."
        bits16 "..############.."
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "......####......"
        bits16 "..############.."
        bits16 "..############.."
        bits16 "..############.."

letter_k:
        bits16 "####.......####."
        bits16 "####......####.."
        bits16 "####.....####..."
        bits16 "####....####...."
        bits16 "####...####....."
        bits16 "####..####......"
        bits16 "####.####......."
        bits16 "########........"
        bits16 "########........"
        bits16 "####.####......."
        bits16 "####..####......"
        bits16 "####...####....."
        bits16 "####....####...."
        bits16 "####.....####..."
        bits16 "####......####.."
        bits16 "####.......####."
