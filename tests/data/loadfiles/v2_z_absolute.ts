[Version] 2.0
# MHz Z RI R 75
[Number of Ports] 1
[Number of Frequencies] 2
[Network Data]
7 30 -5
14 40 10
[End]
