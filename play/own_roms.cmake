# Writes Tavik's own roms as a folder of the rom database's files, for tools/romdb to turn into a
# table: the list in data/own-roms.json names each rom by its file under roms/, and here each
# takes the SHA-1 of that file as it is now, so that a rebuilt rom keeps its entry.
#
#   cmake -DLIST=data/own-roms.json -DROMS=roms -DPLATFORMS=platforms.json -DOUT=FOLDER
#         -P own_roms.cmake
file(READ "${LIST}" programs)
set(hashes "{}")
string(JSON programCount LENGTH "${programs}")
math(EXPR lastProgram "${programCount} - 1")
foreach(index RANGE ${lastProgram})
    string(JSON roms GET "${programs}" ${index} roms)
    string(JSON romCount LENGTH "${roms}")
    math(EXPR lastRom "${romCount} - 1")
    set(hashedRoms "{}")
    foreach(romIndex RANGE ${lastRom})
        string(JSON name MEMBER "${roms}" ${romIndex})
        string(JSON rom GET "${roms}" "${name}")
        if(NOT EXISTS "${ROMS}/${name}")
            message(FATAL_ERROR "own-roms.json names ${name}, which is not in ${ROMS}")
        endif()
        file(SHA1 "${ROMS}/${name}" sha1)
        string(JSON rom SET "${rom}" file "\"${name}\"")
        string(JSON hashedRoms SET "${hashedRoms}" ${sha1} "${rom}")
        string(JSON hashes SET "${hashes}" ${sha1} ${index})
    endforeach()
    string(JSON programs SET "${programs}" ${index} roms "${hashedRoms}")
endforeach()
file(MAKE_DIRECTORY "${OUT}")
file(WRITE "${OUT}/programs.json" "${programs}\n")
file(WRITE "${OUT}/sha1-hashes.json" "${hashes}\n")
configure_file("${PLATFORMS}" "${OUT}/platforms.json" COPYONLY)
