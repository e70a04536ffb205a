object Form1: TForm1
  Caption = 'Settings'#13#10'file'
  Font.Name = 'Tahoma'
  Left = -12
  Scale = 1.5E2
  Anchors = [akLeft, akTop]
  Picture.Data = {0A0B0C}
  Items.Strings = ('one' 'two')
  Columns = <item Width = 10 end item end>
  inherited Button1: TButton
  end
end
